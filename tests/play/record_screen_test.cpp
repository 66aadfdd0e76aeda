/*
 * Drives the record screen through its real scene: each test first writes match logs and counters
 * into the preference store, then opens the screen and reads its texts back by object name.
 * Per-level results come from the match log, while the totals and the loss counters come from
 * separately stored numbers, which is why deleting the log empties one and leaves the others. Data
 * has to be stored before Open, since the screen is checked as it stands after loading. Each test
 * starts and ends with a cleared preference store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "play/record_manager.h"
#include "play/taikyoku_log_manager.h"
#include "scenes/scene_list.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/screen_query.h"

namespace {

using PT = ChessPieceType;
using SM = ChessSpecialMove;

class RecordScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    harness = std::make_unique<test_support::Harness>();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    scenes::RegisterScenes();
    Localization::Initialize("English");
  }
  void TearDown() override {
    // The input script was built on the harness, so it goes first.
    input.reset();
    harness.reset();
    store::Prefs::DeleteAll();
  }

  // Stores the same result several times; the index becomes the seconds of the date, so the
  // records differ in time. That holds for up to 60 of them.
  static void Logged(int level, int result, int times) {
    for (int i = 0; i < times; ++i) {
      TaikyokuLogData record({2025, 1, 2, 12, 0, i}, static_cast<PlayerType>(level), 0, 20, result, 0, 0, "");
      TaikyokuLogManager::SetKyokumenLogData(record, true);
    }
  }

  void Open() {
    harness->Boot("Record");
    harness->Step(2);
  }
  // What a cell of a named row shows.
  std::string Cell(const std::string& row, const std::string& cell) const {
    // A missing row, cell or text reads as a fixed marker, which keeps it apart from a cell that
    // exists but is empty, such as the number in RecordLossNode4.
    engine::GameObject* go = harness->Find(row);
    engine::Transform* t = go ? go->transform()->Find(cell) : nullptr;
    return t ? test_support::TextOf(t->gameObject()).value_or("<none>") : "<none>";
  }
  // A button's tap, then time for dialogs and pages to settle.
  bool Press(const std::string& button) {
    bool pressed = harness->ClickButton(button);
    harness->StepSeconds(1.5f);
    return pressed;
  }
  std::string Text(const std::string& name) const { return harness->TextOf(name).value_or("<none>"); }
  int LogRows() const {
    engine::GameObject* rows = harness->Find("LogRows");
    int n = 0;
    for (auto* node : rows->GetComponentsInChildren<TaikyokuLogNode>()) n += node->gameObject()->activeSelf();
    return n;
  }

  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;
};

}  // namespace

TEST_F(RecordScreenTest, CountsTheMatchLogPerLevelAndTheStoredTotals) {
  Logged(3, TaikyokuLogData::WIN, 3);
  Logged(3, TaikyokuLogData::LOSE, 1);
  Logged(3, TaikyokuLogData::DRAW, 5);
  Logged(10, TaikyokuLogData::WIN, 1);
  Logged(-1, TaikyokuLogData::WIN, 2);  // against a person: not in the level table
  // Levels that no game has: damage from outside, skipped rather than counted anywhere.
  Logged(0, TaikyokuLogData::WIN, 1);
  Logged(11, TaikyokuLogData::LOSE, 1);
  Logged(-7, TaikyokuLogData::LOSE, 1);
  SaveData::SetPlayCount(20);
  SaveData::SetWinCount(7);
  SaveData::AddSpecialMove(SM::Enpassant, false, 1);
  SaveData::AddSpecialMove(SM::Castling, false, 4);
  SaveData::AddSpecialMove(SM::Castling, true, 9);  // this game's counter is not a total
  SaveData::AddPieceDead(PT::Pawn, 30);
  SaveData::AddPieceDead(PT::Queen, 2);
  Open();

  EXPECT_EQ(Cell("RecordNode3", "Win"), "3");
  EXPECT_EQ(Cell("RecordNode3", "Lose"), "1");
  EXPECT_EQ(Cell("RecordNode3", "Draw"), "5");
  EXPECT_EQ(Cell("RecordNode3", "Rate"), "0.750");  // draws left out
  EXPECT_EQ(Cell("RecordNode10", "Rate"), "1.000");
  for (const char* cell : {"Win", "Lose", "Draw"}) EXPECT_EQ(Cell("RecordNode1", cell), "0");
  EXPECT_EQ(Cell("RecordNode1", "Rate"), "0.000");
  EXPECT_EQ(Cell("RecordNode1", "Level"), "1");
  EXPECT_EQ(harness->Find("RecordNode11"), nullptr);
  // The background differs between neighbouring rows: on for level 3, off for level 2.
  EXPECT_TRUE(harness->Find("RecordNode3")->transform()->Find("Back")->gameObject()->GetComponent<engine::Image>()
                  ->enabled());
  EXPECT_FALSE(harness->Find("RecordNode2")->transform()->Find("Back")->gameObject()->GetComponent<engine::Image>()
                   ->enabled());

  EXPECT_EQ(Text("TotalCountText"), "20");
  // 7 wins in 20 stored games; the match log's own wins play no part.
  EXPECT_EQ(Text("RateCountText"), "0.350");
  struct Counter {
    const char* row;
    const char* title;
    const char* num;
    const char* rate;
  };
  // Each rate is the counter divided by the 20 stored games, not a share of a whole, so it can
  // pass 1: 30 pawns give 30 / 20 = 1.500. Castling stays at 4 because the 9 went to this game's
  // counter. Row 4 has a title with no number.
  const Counter counters[] = {
      {"RecordLossNode0", "t126", "1", "0.050"}, {"RecordLossNode1", "t127", "4", "0.200"},
      {"RecordLossNode2", "t128", "0", "0.000"}, {"RecordLossNode3", "t103", "0", "0.000"},
      {"RecordLossNode4", "t121", "", ""},       {"RecordLossNode5", "t125", "30", "1.500"},
      {"RecordLossNode6", "t100", "0", "0.000"}, {"RecordLossNode9", "t97", "2", "0.100"},
  };
  for (const Counter& c : counters) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Cell(c.row, "Title"), Localization::GetText(c.title));
    EXPECT_EQ(Cell(c.row, "Num"), c.num);
    EXPECT_EQ(Cell(c.row, "Rate"), c.rate);
  }
  EXPECT_EQ(harness->Find("RecordLossNode10"), nullptr);
  // Fifteen records were logged above, but six rows are active.
  EXPECT_EQ(LogRows(), 6);
}

TEST_F(RecordScreenTest, WithNoGameCountedEveryRateReadsZero) {
  SaveData::AddSpecialMove(SM::Promotion, false, 3);
  SaveData::SetWinCount(2);  // wins without games: nothing to divide by
  Open();
  EXPECT_EQ(Text("TotalCountText"), "0");
  EXPECT_EQ(Text("RateCountText"), "0.000");
  // The counter itself still shows; just the division by zero games is replaced with zero.
  EXPECT_EQ(Cell("RecordLossNode2", "Num"), "3");
  EXPECT_EQ(Cell("RecordLossNode2", "Rate"), "0.000");
  EXPECT_EQ(Cell("RecordNode5", "Rate"), "0.000");
  EXPECT_EQ(LogRows(), 0);
}

TEST_F(RecordScreenTest, PagesTurnByTheirButtonsAndDeleteEmptiesOnlyTheMatchLog) {
  Logged(3, TaikyokuLogData::WIN, 2);
  SaveData::SetPlayCount(4);
  SaveData::SetWinCount(1);
  SaveData::AddPieceDead(PT::Rook, 3);
  Open();
  // Each page has its own button group, so the group that can be found tells which page is
  // showing.
  EXPECT_TRUE(harness->Find("RecordButton0"));
  EXPECT_FALSE(harness->Find("RecordButton1"));
  // A short swipe turns one page.
  input->Drag({900, 960}, {700, 960}, 10);
  harness->StepSeconds(1.5f);
  EXPECT_FALSE(harness->Find("RecordButton0"));
  ASSERT_TRUE(harness->Find("RecordButton1"));
  // Full paths tell apart buttons that carry the same name on different pages.
  ASSERT_TRUE(Press("Canvas/Record/RecordButton1/PrevPageButton"));
  ASSERT_TRUE(harness->Find("RecordButton0"));
  ASSERT_TRUE(Press("Canvas/Record/RecordButton0/NextPageButton"));
  EXPECT_FALSE(harness->Find("RecordButton0"));
  ASSERT_TRUE(harness->Find("RecordButton1"));
  EXPECT_FALSE(harness->Find("RecordButton2"));
  // The second page's buttons lead either way; only the match log page has the delete button.
  ASSERT_TRUE(Press("Canvas/Record/RecordButton1/NextPageButton"));
  ASSERT_TRUE(harness->Find("RecordButton2"));
  EXPECT_FALSE(harness->Find("Canvas/Record/RecordButton2/NextPageButton"));
  EXPECT_EQ(LogRows(), 2);

  ASSERT_TRUE(Press("DeleteLogButton"));
  ASSERT_TRUE(Press("DeleteLogNo"));
  EXPECT_FALSE(TaikyokuLogManager::LogData().empty());
  ASSERT_TRUE(Press("DeleteLogButton"));
  // Taken before the deletion: the reference turns false once the old manager is destroyed.
  // Looking for a manager alone could find the old one and end the wait too soon.
  engine::Ref<RecordManager> before(harness->FindComponent<RecordManager>("RecordManager"));
  ASSERT_TRUE(Press("DeleteLogYes"));
  // The screen is made again behind the fade.
  ASSERT_TRUE(harness->StepUntil([&] { return !before && harness->FindComponent<RecordManager>("RecordManager"); },
                                 200));
  harness->Step(30);
  EXPECT_FALSE(store::Prefs::HasKey("LogDataNew"));
  EXPECT_EQ(Cell("RecordNode3", "Win"), "0");
  EXPECT_EQ(LogRows(), 0);
  // 1 win in 4 games is still 0.250: the stored totals and the rook count outlive the log.
  EXPECT_EQ(Text("TotalCountText"), "4");
  EXPECT_EQ(Text("RateCountText"), "0.250");
  EXPECT_EQ(Cell("RecordLossNode6", "Num"), "3");

  // The back button needs a Title scene to load; an empty one is enough where none is registered.
  if (!engine::SceneManager::HasScene("Title")) engine::SceneManager::RegisterScene("Title", 0, [] {});
  ASSERT_TRUE(Press("BackButton"));
  EXPECT_TRUE(harness->StepUntil([&] { return harness->ActiveSceneName() == "Title"; }, 100));
}
