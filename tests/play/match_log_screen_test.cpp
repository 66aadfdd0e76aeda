#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "platform/store/prefs.h"
#include "play/taikyoku_log_manager.h"
#include "tests/support/harness.h"

TEST(MatchLogScreen, ShowsTheNewestSixOldestOnTop) {
  store::Prefs::DeleteAll();
  for (int n = 1; n <= 9; ++n) {
    TaikyokuLogData record({2024, 3, n, 10, 0, 0}, n % 2 ? PlayerType::Player : PlayerType::Cpu3, 0, n * 10,
                           TaikyokuLogData::WIN, 0, 0, "");
    TaikyokuLogManager::SetKyokumenLogData(record, true);
  }
  store::Prefs::SetString("LogDataNew", TaikyokuLogManager::LogData() + "damaged,record_");
  test_support::Harness h;
  auto* screen = engine::GameObject::Create("Records")->AddComponent<TaikyokuLogManager>();
  auto* row = engine::GameObject::Create("Row");
  auto* node = row->AddComponent<TaikyokuLogNode>();
  for (auto* text : {&node->date, &node->level, &node->sente, &node->result}) {
    *text = engine::GameObject::Create("Text", row->transform())->AddComponent<engine::Text>();
  }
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
  EXPECT_FLOAT_EQ(rows.back()->transform()->localPosition().y, -500);
  store::Prefs::DeleteAll();
}
