#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/widgets/scroll_snap_selector.h"
#include "frame/widgets/snap_scroll_rect.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

namespace {

namespace ui = engine::ui;
using engine::Vector2;

// A 400-wide view over three pages side by side: content 1200 wide, so 800 units of travel and
// a step of 0.5 (400 units) a page.
template <class View>
class PagedViewTest : public ::testing::Test {
 protected:
  View* Build(int pages = 3) {
    input.SetScreen(1080, 1920);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
    engine::Image* frame = ui::CreateImage("View", canvas->transform(), {400, 400});
    frame->gameObject()->AddComponent<engine::RectMask2D>();
    content = ui::CreateRect("Pages", frame->transform(), {400.0f * static_cast<float>(pages), 400});
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    view = frame->gameObject()->AddComponent<View>();
    view->SetContent(content);
    view->SetVertical(false);
    h.Step();
    return view;
  }
  // Drags the content left by the given share of its travel and lets it settle. The finger first
  // moves past the drag threshold, so the whole distance after that moves the content.
  void DragBy(float share, int settleFrames = 180) {
    float travel = content->rect().width - 400;
    Vector2 at{centre.x, centre.y};
    input.Press(at);
    h.Step();
    at.x += 20;
    input.Move(at);
    h.Step();
    for (int i = 1; i <= 8; ++i) {
      input.Move({at.x - share * travel * static_cast<float>(i) / 8, at.y});
      h.Step();
    }
    input.Release();
    h.Step(settleFrames);
  }
  float Position() { return view->horizontalNormalizedPosition(); }

  test_support::Harness h;
  test_support::InputScript input{h};
  engine::RectTransform* content = nullptr;
  View* view = nullptr;
  const Vector2 centre{540, 960};
};

using SnapScrollTest = PagedViewTest<SnapScrollRect>;
using SelectorTest = PagedViewTest<ScrollSnapSelector>;

struct TurnCase {
  const char* name;
  int startPage;
  float dragShare;  // of the whole travel; one page is 0.5
  int page;
};

class SnapTurns : public PagedViewTest<SnapScrollRect>, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SnapTurns, ADragTurnsAtMostOnePageAndOnlyPastATenthOfOne) {
  const TurnCase& c = GetParam();
  Build()->hPageNum = 3;
  view->ScrollTo(c.startPage, 0);
  h.Step(180);
  DragBy(c.dragShare);
  EXPECT_EQ(view->hIndex, c.page);
  EXPECT_NEAR(Position(), 0.5f * static_cast<float>(c.page), 0.002f);
  EXPECT_FALSE(view->dragging);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SnapTurns,
    ::testing::Values(TurnCase{"LessThanATenthStays", 0, 0.04f, 0}, TurnCase{"PastATenthTurns", 0, 0.3f, 1},
                      TurnCase{"FarStillOnePage", 0, 0.9f, 1}, TurnCase{"PastTheLastPageKeepsIt", 2, 0.4f, 2},
                      TurnCase{"BackOnePage", 2, -0.3f, 1}, TurnCase{"BackPastTheFirstKeepsIt", 0, -0.3f, 0}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(SnapScrollTest, ScrollToGlidesToThePageFromTheNextFrame) {
  Build()->hPageNum = 3;
  view->ScrollTo(2, 0);
  h.Step();
  EXPECT_NEAR(Position(), 0, 1e-4);  // the target moves this frame, the glide starts the next
  h.Step();
  EXPECT_GT(Position(), 0);
  EXPECT_LT(Position(), 1);
  h.Step(180);
  EXPECT_FLOAT_EQ(Position(), 1);
}

TEST_F(SnapScrollTest, AnAxisOfOnePageOrNoneIsNotPaged) {
  Build()->hPageNum = 1;
  view->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
  view->SetInertia(false);
  DragBy(0.25f, 30);
  EXPECT_FALSE(std::isnan(Position()));
  EXPECT_EQ(view->hIndex, 0);
  EXPECT_FLOAT_EQ(view->hPerPage, 0);
  EXPECT_NEAR(content->anchoredPosition().x, -200, 1);  // left where the drag put it
  view->hPageNum = 0;
  view->ScrollTo(3, 0);
  h.Step(5);
  EXPECT_EQ(view->hIndex, 0);
  EXPECT_FALSE(std::isnan(view->targetPosition.x));
}

TEST_F(SelectorTest, ADragComesToRestOnTheNearestPage) {
  Build();
  DragBy(0.8f);
  EXPECT_EQ(view->hIndex, 2);
  EXPECT_NEAR(Position(), 1, 0.01f);
  DragBy(-0.3f);  // from 1 to about 0.7: nearer to page 1
  EXPECT_EQ(view->hIndex, 1);
  EXPECT_NEAR(Position(), 0.5f, 0.01f);
}

}  // namespace
