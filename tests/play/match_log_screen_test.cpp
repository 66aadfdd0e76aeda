/*
 * Checks the match log from stored text to screen. Records lie in one string under "LogDataNew",
 * fields parted by commas and each record closed by an underscore. The first test writes through
 * the manager and reads the rows it builds; the second stores raw text and reads the parsed
 * records. Both empty the store before and after.
 */
#include <gtest/gtest.h>

#include "frame/debug.h"
#include "platform/engine/transform.h"
#include "platform/store/prefs.h"
#include "play/taikyoku_log_manager.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

TEST(MatchLogScreen, ShowsTheNewestSixOldestOnTop) {
  store::Prefs::DeleteAll();
  for (int n = 1; n <= 9; ++n) {
    TaikyokuLogData record({2024, 3, n, 10, 0, 0}, n % 2 ? PlayerType::Player : PlayerType::Cpu3, 0, n * 10,
                           TaikyokuLogData::WIN, 0, 0, "");
    TaikyokuLogManager::SetKyokumenLogData(record, true);
  }
  // The damaged tail must not use up one of the six places: days 4 to 9 still show.
  store::Prefs::SetString("LogDataNew", TaikyokuLogManager::LogData() + "damaged,record_");
  test_support::Harness h;
  auto* screen = engine::GameObject::Create("Records")->AddComponent<TaikyokuLogManager>();
  auto* row = engine::GameObject::Create("Row");
  auto* node = row->AddComponent<TaikyokuLogNode>();
  for (auto* text : {&node->date, &node->level, &node->sente, &node->result}) {
    *text = engine::GameObject::Create("Text", row->transform())->AddComponent<engine::Text>();
  }
  // The row is a template that the screen copies; the rows counted below are those under Content.
  row->SetActive(false);
  screen->node = node;
  screen->content = engine::GameObject::Create("Content");
  screen->interbal = 100;
  screen->BoardWrite();
  auto rows = screen->content->GetComponentsInChildren<TaikyokuLogNode>();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows.front()->date->text(), "2024/03/04");
  EXPECT_FLOAT_EQ(rows.front()->transform()->localPosition().y, 0);
  EXPECT_EQ(rows.back()->date->text(), "2024/03/09");
  // Rows go down by interbal: the sixth lies at -(5 * 100) = -500.
  EXPECT_FLOAT_EQ(rows.back()->transform()->localPosition().y, -500);
  store::Prefs::DeleteAll();
}

// A record outside its domain is left out with a line that says what was wrong; the records
// around it still read and the stored text is untouched.
TEST(MatchLogScreen, RecordsOutsideTheirDomainAreSkippedAndLogged) {
  store::Prefs::DeleteAll();
  test_support::LogCapture log;
  const bool wasDebugBuild = Debug::isDebugBuild();
  Debug::SetIsDebugBuild(true);
  // Each of the four middle records has one fault: a move count above 2147483647, the largest
  // 32-bit int, then player type 12, result 9 and 30 February. The last record shows that player
  // type -1 and result 2 are valid.
  const std::string stored =
      "2024/01/01 00:00:00,1,0,10,0,0,0,_"
      "2024/01/02 00:00:00,1,0,2200000000,0,0,0,_"
      "2024/01/03 00:00:00,12,0,10,0,0,0,_"
      "2024/01/04 00:00:00,1,0,10,9,0,0,_"
      "2024/02/30 00:00:00,1,0,10,0,0,0,_"
      "2024/01/06 00:00:00,-1,1,20,2,0,0,_";
  store::Prefs::SetString("LogDataNew", stored);
  auto records = TaikyokuLogManager::GetKyokumenLogData();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].date.day, 1);
  EXPECT_EQ(records[1].date.day, 6);
  // Record numbers in the log count from 1, so the second record is "record 2".
  EXPECT_TRUE(log.Contains("match log: record 2 skipped: nante"));
  EXPECT_TRUE(log.Contains("match log: record 3 skipped: playerType 12"));
  EXPECT_TRUE(log.Contains("match log: record 4 skipped: result 9"));
  EXPECT_TRUE(log.Contains("match log: record 5 skipped: the date"));
  EXPECT_EQ(TaikyokuLogManager::LogData(), stored);
  Debug::SetIsDebugBuild(wasDebugBuild);
  store::Prefs::DeleteAll();
}
