/*
 * Plays one computer game from title to title and checks that the choices made on the set-up
 * screen reach the game, the match log and the next visit to that screen. The saved settings carry
 * them between scenes, so the same expectations are checked after choosing and again after the
 * game. Each scene must be reached before its widgets or manager are looked up.
 */
#include <gtest/gtest.h>

#include "play/taikyoku_log_manager.h"
#include "tests/play/menu_fixture.h"

namespace {

using MenuPathTest = MenuTest;

void ExpectChosenSettings() {
  EXPECT_TRUE(SaveData::CPU());
  EXPECT_FALSE(SaveData::White());
  // Levels count from 1 and drop-down entries from 0, so entry 2 is level 3.
  EXPECT_EQ(SaveData::CPULevel(), 3);
  EXPECT_EQ(SaveData::Drop(), static_cast<int>(PieceManager::Drop::N));
  EXPECT_EQ(SaveData::Handicap(), 0);
  EXPECT_FALSE(SaveData::CPUFellow());
}

}  // namespace

// Title, set-up (level 3, black, without knights), the game, resignation, the result and back
// to the title, all by touches.
TEST_F(MenuPathTest, FromTheTitleThroughASetUpGameAndResultBackToTheTitle) {
  // A handicap left from earlier has to be gone by the time the settings are checked; starting
  // from 0 would prove nothing.
  SaveData::SetHandicap(2);
  Boot();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  ASSERT_TRUE(Tap("BlackToggle"));
  Choose("CpuLevelDropdown", 2);
  Choose("DropDropdown", 1);
  ExpectChosenSettings();
  ASSERT_TRUE(Click("StartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));

  auto* pm = harness->FindComponent<PieceManager>("PieceManager");
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->vsMode, PieceManager::VSMode::EngineVsPlayer);
  EXPECT_FALSE(pm->White());
  EXPECT_EQ(pm->drop, PieceManager::Drop::N);
  EXPECT_EQ(pm->handiTurn, 0);
  // The setting alone is not enough: the pieces are counted to show that the board was really laid
  // out without knights.
  int knights = 0;
  for (Piece* p : pm->piecePlayerList)
    if (p->pieceType == ChessPieceType::Knight && !p->isDead) ++knights;
  EXPECT_EQ(knights, 0);
  // White (the computer) opens.
  ASSERT_TRUE(harness->StepUntilWithWorkers([&] { return pm->nante == 1 && !pm->isAIThinking; }));
  harness->Step(2);

  ASSERT_TRUE(Click("ResignButton"));
  // Resigning takes two presses, the button and its confirmation.
  ASSERT_TRUE(Click("ResignYes"));
  harness->Step(2);
  ASSERT_NE(harness->Find("ResultPanel"), nullptr);
  EXPECT_TRUE(pm->gameSet);
  EXPECT_EQ(harness->TextOf("Reason"), Localization::GetText("t32"));
  auto log = TaikyokuLogManager::GetKyokumenLogData();
  // The single resigned game leaves one record, whose opponent type matches the chosen level 3.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].playerType, PlayerType::Cpu3);
  EXPECT_EQ(SaveData::PlayCount(), 1);

  ASSERT_TRUE(Click("TitleButton"));
  ASSERT_TRUE(Reach(scenes::kTitle));
  EXPECT_NE(harness->Find("VsComputerButton"), nullptr);
  ExpectChosenSettings();
  EXPECT_FALSE(PieceManager::KnightTour);
  EXPECT_EQ(PieceManager::LoadKifuNo, 0);

  // The set-up screen shows the last game's choices again.
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  EXPECT_TRUE(Toggle("BlackToggle")->isOn());
  EXPECT_EQ(Dropdown("CpuLevelDropdown")->value(), 2);
  EXPECT_EQ(Dropdown("DropDropdown")->value(), 1);
}
