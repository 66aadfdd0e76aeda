// The stage select by touches: which page opens for the progress stored, which stages can be
// played, the clear marks, the arrows and tabs, and a stage pressed loads the game.
#include <gtest/gtest.h>

#include <memory>

#include "frame/localization.h"
#include "knighttour/knight_tour_manager.h"
#include "knighttour/stage_select_manager.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "scenes/stage_select_scene.h"
#include "platform/engine/ui_scroll_rect.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/screen_query.h"

namespace {

using KTM = KnightTourManager;
using BT = KnightTourManager::BoardType;

// Progress sits in the prefs and the board type and stage number in statics, so all three outlive
// a test; they are reset both before and after it. The scene is not opened in SetUp because a test
// must store its progress first.
class StageSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    KTM::BoardTypeStatic = BT::Move3;
    KTM::StageNo = 1;
  }
  void TearDown() override {
    store::Prefs::DeleteAll();
    KTM::BoardTypeStatic = BT::Move3;
    KTM::StageNo = 1;
  }
  // Call this after the progress and board type are set, as the page shown is worked out from
  // them. A failed ASSERT here returns from Open alone, not from the calling test.
  void Open() {
    h = std::make_unique<test_support::Harness>();
    scenes::RegisterScenes();
    h->Boot("StageSelect");
    h->Step(1);
    m = h->FindAny<StageSelectManager>();
    ASSERT_NE(m, nullptr);
  }
  // Null when no such button exists at the moment: the list recycles its rows, so a stage far down
  // the page has none until it is scrolled in.
  StageButton* Stage(int no) { return h->FindComponent<StageButton>("Stage" + std::to_string(no)); }
  // False means either locked or not in the list at present, so the stage asked for should be in a
  // row that is showing.
  bool Playable(int no) {
    StageButton* b = Stage(no);
    return b && b->backFrame->interactable();
  }
  bool Marked(int no) {
    StageButton* b = Stage(no);
    return b && b->clearObject->activeSelf();
  }
  std::string Title(int first) { return Localization::GetText("cha14") + std::to_string(first) + "～"; }
  bool Interactable(const std::string& name) { return h->FindComponent<engine::Button>(name)->interactable(); }

  std::unique_ptr<test_support::Harness> h;
  StageSelectManager* m = nullptr;
};

TEST_F(StageSelectTest, NothingClearedOpensTheFirstPageWithOnlyStageOnePlayable) {
  Open();
  EXPECT_EQ(h->TextOf("TitleText"), Title(1));
  EXPECT_TRUE(Playable(1));
  EXPECT_FALSE(Playable(2));
  for (int no = 1; no <= 20; ++no) EXPECT_FALSE(Marked(no)) << no;
  EXPECT_FALSE(Interactable("LeftButton"));
  EXPECT_TRUE(Interactable("RightButton"));
  // A locked stage takes no tap.
  h->ClickButton("Stage2");
  // Thirty frames leave time for a scene load to show itself, had the tap started one.
  h->Step(30);
  EXPECT_EQ(KTM::StageNo, 1);
  EXPECT_EQ(h->ActiveSceneName(), "StageSelect");
}

// One amount of stored progress and the page it should open. Pages count from 0 and hold 100
// stages each, so page 1 starts at stage 101.
struct PageCase {
  const char* name;
  int cleared;
  int page;
  int firstLocked;  // 0 when none on the page
};

class StageSelectPageTest : public StageSelectTest, public ::testing::WithParamInterface<PageCase> {};

// With 100 cleared the next stage is 101: page 1 opens, 101 can be played but has no mark, and 102
// is locked. With 99 cleared, stage 100 is next and page 0 has nothing locked. With all 2000
// cleared there is no next stage, and the last page, 19, is kept.
TEST_P(StageSelectPageTest, PageHoldsTheNextStageToPlay) {
  const PageCase& c = GetParam();
  KTM::SetMove9(c.cleared);
  KTM::BoardTypeStatic = BT::Move9;
  Open();
  EXPECT_EQ(m->pageIndex, c.page);
  EXPECT_EQ(h->TextOf("TitleText"), Title(c.page * 100 + 1));
  int first = c.page * 100 + 1;
  if (c.firstLocked) {
    EXPECT_TRUE(Playable(c.firstLocked - 1));
    EXPECT_FALSE(Playable(c.firstLocked));
    EXPECT_FALSE(Marked(c.firstLocked - 1));
  }
  // Holds for 99 and 2000 cleared. For 100 the page starts at 101, which is still to be played, so
  // there is no mark to look for.
  if (c.cleared >= first) {
    EXPECT_TRUE(Marked(first));
  }
  EXPECT_EQ(Interactable("RightButton"), c.page < 19);
}

INSTANTIATE_TEST_SUITE_P(Progress, StageSelectPageTest,
                         ::testing::Values(PageCase{"None", 0, 0, 2}, PageCase{"NinetyNine", 99, 0, 0},
                                           PageCase{"Hundred", 100, 1, 102}, PageCase{"All", 2000, 19, 0}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(StageSelectTest, TabOpensItsTypesPageAndThePreviousPageShowsTheMarks) {
  // The scene opens on Move3, which has no progress, so page 101 can come only from the tab
  // reading Move6's own count.
  KTM::SetMove6(100);
  Open();
  ASSERT_TRUE(h->ClickButton("Move6Tab"));
  EXPECT_EQ(KTM::BoardTypeStatic, BT::Move6);
  EXPECT_EQ(h->TextOf("TitleText"), Title(101));
  EXPECT_TRUE(Playable(101));
  EXPECT_FALSE(Playable(102));
  ASSERT_TRUE(h->ClickButton("LeftButton"));
  EXPECT_EQ(h->TextOf("TitleText"), Title(1));
  for (int no = 1; no <= 20; ++no) EXPECT_TRUE(Marked(no)) << no;
  // The selected tab again keeps the page.
  ASSERT_TRUE(h->ClickButton("Move6Tab"));
  EXPECT_EQ(m->pageIndex, 0);
  // Passed straight to the method, an index of 7 must leave the board type as it was.
  m->ChangeTab(7);
  EXPECT_EQ(KTM::BoardTypeStatic, BT::Move6);
}

TEST_F(StageSelectTest, ArrowsTurnPagesAndStopAtTheEnds) {
  Open();
  ASSERT_TRUE(h->ClickButton("RightButton"));
  EXPECT_EQ(h->TextOf("TitleText"), Title(101));
  // Turning the page unlocks nothing: with no progress, stage 1 is the one that can be played.
  EXPECT_FALSE(Playable(101));
  ASSERT_TRUE(h->ClickButton("LeftButton"));
  EXPECT_EQ(m->pageIndex, 0);
  // The result is not asserted, since the button is disabled on the first page; what counts is
  // that the index does not drop below 0.
  h->ClickButton("LeftButton");
  EXPECT_EQ(m->pageIndex, 0);
}

// The mouse wheel over the list moves it a notch at a time, brings in the rows further down, and
// stops at both ends of the page.
TEST_F(StageSelectTest, TheWheelScrollsTheStageListWithinThePage) {
  Open();
  test_support::InputScript input(*h);
  input.SetScreen(1080, 1920);
  h->Step();
  auto centre = test_support::WidgetCentre(h->Find("StageScrollView"));
  ASSERT_TRUE(centre);
  engine::RectTransform* content = h->FindComponent<engine::ScrollRect>("StageScrollView")->content();
  // Four stages make a row, so 37 begins the tenth, too far down to have a button yet.
  ASSERT_FALSE(Stage(37));
  const float notch = h->FindComponent<engine::ScrollRect>("StageScrollView")->scrollSensitivity();

  input.Wheel(*centre, {0, -6});  // towards the user: further down
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 6 * notch);
  h->Step(2);
  EXPECT_TRUE(Stage(37));  // the tenth row, recycled from the top

  // Forty notches back is far more than the six scrolled, so the content must stop at 0 rather
  // than overshoot.
  input.Wheel(*centre, {0, 40});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  input.Wheel(*centre, {0, -1000});
  h->Step(2);
  EXPECT_TRUE(Stage(100));
  // The resting place after a huge scroll is taken as the end, and one more notch must not move
  // past it.
  const float end = content->anchoredPosition().y;
  input.Wheel(*centre, {0, -1});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, end);
  EXPECT_EQ(KTM::StageNo, 1);  // scrolling plays nothing
  EXPECT_EQ(h->ActiveSceneName(), "StageSelect");
}

TEST_F(StageSelectTest, APlayableStageLoadsTheGameAtThatStage) {
  KTM::SetMove3(4);
  Open();
  ASSERT_TRUE(h->ClickButton("Stage5"));
  // The stage number is set by the tap itself, before the game scene has loaded; the load is then
  // given up to 300 frames.
  EXPECT_EQ(KTM::StageNo, 5);
  EXPECT_TRUE(h->StepUntil([&] { return h->ActiveSceneName() == "Game"; }, 300));
}

}  // namespace
