/*
 * Checks a list that shows endless items with a fixed set of rows, moving a row from one end to
 * the other as the content scrolls. Build makes the view, the content and a template row, sets the
 * list's fields and steps once so that it sets itself up. Tests then move the content and step
 * again, since recycling happens in a frame and not when the position is set. Two records are
 * kept: what the list asked its owner to fill, and which item number went to which row.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/debug.h"
#include "frame/widgets/infinite_scroll.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_scroll_rect.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/log_capture.h"

namespace {

namespace ui = engine::ui;
using engine::RectTransform;
using engine::Vector2;

// Fills rows as the list's owner would, and counts what it was asked.
class RowFiller : public engine::Component, public IInfiniteScrollSetup {
 public:
  void OnPostSetupItems() override { ++postSetups; }
  // The row's name stays the same when it is recycled, so the pair tells which row now shows which
  // item.
  void OnUpdateItem(int itemCount, engine::GameObject* item) override { filled.emplace_back(itemCount, item->name()); }
  std::vector<std::pair<int, std::string>> filled;
  int postSetups = 0;
};

// A 400 x 400 view over a tall content of 9 recycled rows of 100.
class RecyclingList : public ::testing::Test {
 protected:
  void Build(float rowHeight = 100, int rows = 9, bool withScrollView = true) {
    input.SetScreen(1080, 1920);
    engine::GameObject* canvas = ui::CreateCanvas("Canvas");
    ui::CreateEventSystem();
    engine::Image* view = ui::CreateImage("View", canvas->transform(), {400, 400});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    // Far taller than the rows need, so the end of the content is well beyond the positions used
    // here.
    content = ui::CreateRect("Content", view->transform(), {400, 100000});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 100000});
    if (withScrollView) {
      scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
      scroll->SetContent(content);
    }
    RectTransform* proto = ui::CreateRect("Row", content, {400, rowHeight});
    proto->SetAnchorMin({0.5f, 1});
    proto->SetAnchorMax({0.5f, 1});
    proto->SetPivot({0.5f, 1});
    // Placed on the same object as the list, and before the list's first frame.
    filler = content->gameObject()->AddComponent<RowFiller>();
    list = content->gameObject()->AddComponent<InfiniteScroll>();
    // These fields have to be in place before the step at the end, during which the list reads
    // them.
    list->itemPrototype = proto;
    list->instantateItemCount = rows;
    list->startEndAction = [this] { ++started; };
    list->onUpdateItem.AddListener([this](int item, engine::GameObject* row) { moved.emplace_back(item, row->name()); });
    h.Step();
  }
  // Null when there is no such row; hidden objects are not found either.
  RectTransform* Row(const std::string& name) {
    auto* go = h.Find(name);
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
  }
  // Names from the top row to the bottom one, in the list's own order.
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (auto& r : list->itemList) out.push_back(r->gameObject()->name());
    return out;
  }

  test_support::Harness h;
  test_support::InputScript input{h};
  RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  RowFiller* filler = nullptr;
  InfiniteScroll* list = nullptr;
  std::vector<std::pair<int, std::string>> moved;
  int started = 0;
};

TEST_F(RecyclingList, SetUpMakesNumberedRowsFillsThemAndHidesTheTemplate) {
  Build();
  ASSERT_EQ(list->itemList.size(), 9u);
  EXPECT_FALSE(h.Find("Row"));  // the template is hidden
  // Rows hang below each other by their height: row n is at -100 * n.
  EXPECT_FLOAT_EQ(Row("3")->anchoredPosition().y, -300);
  ASSERT_EQ(filler->filled.size(), 9u);
  EXPECT_EQ(filler->filled[8], (std::pair<int, std::string>{8, "8"}));
  EXPECT_EQ(filler->postSetups, 1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(scroll->horizontal());
  EXPECT_TRUE(scroll->vertical());
}

TEST_F(RecyclingList, ScrollingPastTwoRowsRecyclesTheFirstAndScrollingBackReturnsIt) {
  Build();
  // One row is kept spare above the view, so a row moves once the offset passes two heights: 250
  // is over 200, so row 0 becomes item 9 at -900. From item 1 the offset is then 150, and nothing
  // more moves.
  content->SetAnchoredPosition({0, 250});
  h.Step();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], (std::pair<int, std::string>{9, "0"}));
  EXPECT_FLOAT_EQ(Row("0")->anchoredPosition().y, -900);
  EXPECT_EQ(Order().front(), "1");
  EXPECT_EQ(list->currentItemNo, 1);

  // Item 1 is first now and lies below the view's top, so the last row goes back to the front as
  // item 0.
  content->SetAnchoredPosition({0, 0});
  h.Step();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[1], (std::pair<int, std::string>{0, "0"}));
  EXPECT_FLOAT_EQ(Row("0")->anchoredPosition().y, 0);
  EXPECT_EQ(Order().front(), "0");
  EXPECT_EQ(list->currentItemNo, 0);
}

TEST_F(RecyclingList, AFlingAcrossSeveralRowsRecyclesThemAllInOneFrameInOrder) {
  Build();
  scroll->SetVelocity({0, 30000});  // 500 units in one frame
  h.Step();
  // Stopped so that the content stays near 500 for the next step. The record is cleared as well,
  // so the moves compared below belong to that step.
  scroll->StopMovement();
  moved.clear();
  h.Step();
  // Measured from the first row the offset is 500, then 400, then 300, each over 200, so three
  // rows move; the remaining 200 is not enough for a fourth.
  EXPECT_EQ(moved, (std::vector<std::pair<int, std::string>>{{9, "0"}, {10, "1"}, {11, "2"}}));
  EXPECT_EQ(Order().front(), "3");
  EXPECT_FLOAT_EQ(Row("2")->anchoredPosition().y, -1100);
}

TEST_F(RecyclingList, ADragUpRecyclesAndPullingBackPastTheStartNumbersBelowZero) {
  Build();
  input.Drag({540, 960}, {540, 960 + 350}, 10);
  scroll->StopMovement();
  h.Step();
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.front(), (std::pair<int, std::string>{9, "0"}));

  // Puts the content, the rows and the numbering back together; if one of them were left, the next
  // scroll would start from the wrong item.
  list->Reset();
  EXPECT_EQ(content->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(list->itemList.front()->anchoredPosition().y, 0);
  EXPECT_EQ(list->currentItemNo, 0);
  moved.clear();
  // Above the start by less than a row, which brings in one row, numbered -1. Owners have to
  // expect numbers below zero.
  content->SetAnchoredPosition({0, -50});
  h.Step();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].first, -1);
}

TEST_F(RecyclingList, RowsOfNoSizeOrNoRowsScrollWithoutHangingOrCrashing) {
  Build(/*rowHeight=*/0);
  // With a height of 0 a recycled row brings the list no closer to the offset, so a loop that
  // waits for it to catch up would never end.
  content->SetAnchoredPosition({0, 5000});
  h.Step(2);
  EXPECT_TRUE(moved.empty());
  EXPECT_FLOAT_EQ(Row("0")->anchoredPosition().y, 0);
}

TEST_F(RecyclingList, AnEmptyRowListScrollsWithoutCrashing) {
  Build(100, /*rows=*/0);
  EXPECT_TRUE(list->itemList.empty());
  content->SetAnchoredPosition({0, 5000});
  h.Step(2);
  // Both directions and Reset are tried, since each would otherwise reach for a first or last row
  // that does not exist.
  content->SetAnchoredPosition({0, -5000});
  h.Step(2);
  list->Reset();
  EXPECT_TRUE(moved.empty());
}

TEST_F(RecyclingList, WithoutAScrollViewItLogsAndSwitchesItselfOff) {
  test_support::LogCapture log;
  // The message goes through Debug, which writes nothing while its switch is off. Build steps a
  // frame and sets the list up, so the switch must be on before it.
  Debug::SetIsDebugBuild(true);
  Build(100, 9, /*withScrollView=*/false);
  EXPECT_FALSE(list->enabled());
  EXPECT_TRUE(log.Contains("no scroll view"));
  EXPECT_TRUE(list->itemList.empty());
  // The switch is static and would stay on for the tests that follow.
  Debug::SetIsDebugBuild(false);
}

}  // namespace
