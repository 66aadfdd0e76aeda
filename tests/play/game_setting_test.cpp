#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/play/menu_fixture.h"

namespace {

class GameSettingTest : public MenuTest {
 protected:
  // Goes in through the title's button, as a player would. A failed ASSERT here leaves only this
  // function, not the test that called it.
  void Open() {
    Boot();
    ASSERT_TRUE(Click("VsComputerButton"));
    ASSERT_TRUE(Reach(scenes::kGameSetting));
  }
};

// Two picks in order: (first list, index, second list, index, stored drop, stored handicap).
using Picks = std::tuple<const char*, const char*, int, const char*, int, int, int>;
class VariantTest : public GameSettingTest, public ::testing::WithParamInterface<Picks> {};

}  // namespace

TEST_P(VariantTest, MaterialOddsAndAHandicapExcludeEachOther) {
  auto [name, first, firstIndex, second, secondIndex, drop, handicap] = GetParam();
  Open();
  // The later pick wins: odds 4 and then handicap 2 leave odds 0 and handicap 2. Entry 0 clears
  // nothing on the other side, so odds 3 and then handicap 0 keep the 3.
  Choose(first, firstIndex);
  Choose(second, secondIndex);
  EXPECT_EQ(SaveData::Drop(), drop);
  EXPECT_EQ(SaveData::Handicap(), handicap);
  EXPECT_EQ(Dropdown("DropDropdown")->value(), drop);
  EXPECT_EQ(Dropdown("HandicapDropdown")->value(), handicap);
  // The caption is checked apart from the value, since a list can hold the right index and still
  // show an old text. Odds 7 must read as the text of key d7.
  EXPECT_EQ(Caption("DropDropdown"), Localization::GetText("d" + std::to_string(drop)));
  EXPECT_EQ(Caption("HandicapDropdown"), Localization::GetText("hand" + std::to_string(handicap)));
}

INSTANTIATE_TEST_SUITE_P(
    Picks, VariantTest,
    ::testing::Values(Picks{"HandicapAfterOdds", "DropDropdown", 4, "HandicapDropdown", 2, 0, 2},
                      Picks{"OddsAfterHandicap", "HandicapDropdown", 1, "DropDropdown", 7, 7, 0},
                      Picks{"NoHandicapKeepsOdds", "DropDropdown", 3, "HandicapDropdown", 0, 3, 0},
                      Picks{"NoOddsKeepsHandicap", "HandicapDropdown", 2, "DropDropdown", 0, 0, 2}),
    [](const ::testing::TestParamInfo<Picks>& info) { return std::string(std::get<0>(info.param)); });

// A level outside the list shows as the first entry and stays stored as it is until the player
// picks another.
class StoredLevelTest : public GameSettingTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredLevelTest, AnOutOfRangeLevelShowsTheFirstEntryAndIsNotOverwritten) {
  SaveData::SetCPULevel(GetParam());
  Open();
  EXPECT_EQ(Dropdown("CpuLevelDropdown")->value(), 0);
  EXPECT_EQ(Caption("CpuLevelDropdown"), Localization::GetText("t10") + "1");
  EXPECT_EQ(Dropdown("CpuLevelDropdown")->options().size(), 10u);
  // Changes to the other controls must not write the level on show, here entry 0, over the stored
  // one.
  Tap("WhiteToggle");
  Tap("BlackToggle");
  Choose("DropDropdown", 2);
  harness->Step(5);
  EXPECT_EQ(SaveData::CPULevel(), GetParam());
  // Picking the entry shown stores it.
  Choose("CpuLevelDropdown", 0);
  EXPECT_EQ(SaveData::CPULevel(), 1);
  Choose("CpuLevelDropdown", 4);
  EXPECT_EQ(SaveData::CPULevel(), 5);
}

// 0 and -3 lie below the ten levels, and 11 is the first above them.
INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelTest, ::testing::Values(0, -3, 11),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // A minus sign is not allowed in a test name, so the negative level
                           // gets a word. A second negative value would need a name of its own, as
                           // names must differ.
                           return info.param < 0 ? "Negative" : "Level" + std::to_string(info.param);
                         });

TEST_F(GameSettingTest, TheScreenShowsTheStoredChoicesAndCoversTheLevelForAPerson) {
  SaveData::SetWhite(false);
  SaveData::SetCPULevel(7);
  SaveData::SetHandicap(1);
  SaveData::SetDrop(9);  // damaged: shown as none
  Open();
  EXPECT_TRUE(Toggle("CpuToggle")->isOn());
  EXPECT_FALSE(Toggle("HumanToggle")->isOn());
  EXPECT_TRUE(Toggle("BlackToggle")->isOn());
  EXPECT_EQ(Caption("CpuLevelDropdown"), Localization::GetText("t10") + "7");
  EXPECT_EQ(Dropdown("HandicapDropdown")->value(), 1);
  EXPECT_EQ(Dropdown("DropDropdown")->value(), 0);
  EXPECT_EQ(SaveData::Drop(), 9);
  EXPECT_EQ(harness->TextOf("HumanToggle"), Localization::GetText("t17"));
  // The second computer's level is a development tool.
  EXPECT_EQ(harness->Find("Cpu2LevelDropdown"), nullptr);
  EXPECT_EQ(harness->Find("CpuLevelCover"), nullptr);

  ASSERT_TRUE(Tap("HumanToggle"));
  EXPECT_FALSE(SaveData::CPU());
  EXPECT_NE(harness->Find("CpuLevelCover"), nullptr);
  EXPECT_EQ(harness->Find("OnlineCoverColour"), nullptr);
  // The cover takes the touch: the level stays.
  ASSERT_TRUE(Tap("CpuLevelDropdown"));
  EXPECT_FALSE(Dropdown("CpuLevelDropdown")->IsExpanded());
  ASSERT_TRUE(Tap("WhiteToggle"));
  EXPECT_TRUE(SaveData::White());
  ASSERT_TRUE(Tap("CpuToggle"));
  EXPECT_TRUE(SaveData::CPU());
  EXPECT_EQ(harness->Find("CpuLevelCover"), nullptr);

  // The back key closes an open list first, then leaves for the title.
  ASSERT_TRUE(Tap("HandicapDropdown"));
  ASSERT_TRUE(Dropdown("HandicapDropdown")->IsExpanded());
  harness->PressBackKey();
  harness->Step(30);
  EXPECT_FALSE(Dropdown("HandicapDropdown")->IsExpanded());
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGameSetting);
  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kTitle));
}

// A replay left behind does not come back: the start buttons start a fresh game.
TEST_F(GameSettingTest, ComputerAgainstComputerStartsAFreshGameWithBothEngines) {
  Boot();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  PieceManager::LoadKifuNo = 2;
  ASSERT_TRUE(Click("AIGameStartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));
  EXPECT_TRUE(SaveData::CPUFellow());
  EXPECT_EQ(PieceManager::LoadKifuNo, 0);
  auto* pm = harness->FindComponent<PieceManager>("PieceManager");
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->vsMode, PieceManager::VSMode::EngineVsEngine);
  harness->StepUntilWithWorkers([&] { return pm->nante > 0; });
}

// A development build shows the second computer's level, which plays white in a computer game.
TEST_F(GameSettingTest, ADevelopmentBuildChoosesTheSecondComputersLevel) {
  Debug::SetIsDebugBuild(true);
  SaveData::SetCPU2Level(4);
  Open();
  ASSERT_NE(harness->Find("Cpu2LevelDropdown"), nullptr);
  EXPECT_EQ(Dropdown("Cpu2LevelDropdown")->value(), 3);
  Choose("Cpu2LevelDropdown", 8);
  EXPECT_EQ(SaveData::CPU2Level(), 9);
  // The two level lists write separate values: picking entry 8 stored 9 for the second computer
  // and left the first at 1.
  EXPECT_EQ(SaveData::CPULevel(), 1);
}
