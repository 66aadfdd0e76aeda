// The ways out of "Game", from the title by touches and by the back key: a replay back to the
// records, a game between two computers to the title with nothing recorded, and the back key
// of a game the player plays.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "play/taikyoku_log_manager.h"
#include "tests/play/menu_fixture.h"

namespace {

class GameWayOutTest : public MenuTest {
 protected:
  PieceManager* Controller() const { return harness->FindComponent<PieceManager>("PieceManager"); }
  bool Shown(const std::string& name) const { return harness->Find(name) != nullptr; }

  // From the title to a replay of the first slot.
  void OpenReplay() {
    TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Player, 0, 2, TaikyokuLogData::WIN, 0, 0, "kept");
    SaveData::UserKifuRecord(1, "Pe2_Pe4 Pe7_Pe5", log.GetToString());
    Boot();
    ASSERT_TRUE(Click("KifuListButton"));
    ASSERT_TRUE(Reach(scenes::kKifuList));
    engine::GameObject* row = harness->Find("KifuItem1");
    ASSERT_NE(row, nullptr);
    engine::Transform* replay = row->transform()->Find("ReplayButton");
    ASSERT_NE(replay, nullptr);
    auto at = input->ScreenPointOf(replay->gameObject());
    ASSERT_TRUE(at);
    input->Tap(*at);
    ASSERT_TRUE(Reach(scenes::kGame));
    ASSERT_TRUE(Controller() && Controller()->IsLoadKifu());
  }

  // From the title to a game between two computers, under way.
  void OpenComputerGame() {
    SaveData::SetCPULevel(1);
    SaveData::SetCPU2Level(1);
    Boot();
    // The title's entry starts the game it names.
    PieceManager::LoadKifuNo = 2;
    ASSERT_TRUE(Click("ComputerVsComputerButton"));
    ASSERT_TRUE(Reach(scenes::kGame));
    EXPECT_TRUE(SaveData::CPUFellow());
    EXPECT_EQ(PieceManager::LoadKifuNo, 0);
    PieceManager* pm = Controller();
    ASSERT_TRUE(pm);
    ASSERT_EQ(pm->vsMode, PieceManager::VSMode::EngineVsEngine);
    ASSERT_TRUE(harness->StepUntilWithWorkers([pm] { return pm->nante >= 2; }));
  }

  void ExpectNothingRecorded() {
    EXPECT_TRUE(TaikyokuLogManager::GetKyokumenLogData().empty());
    EXPECT_EQ(SaveData::PlayCount(), 0);
    EXPECT_EQ(uploader->posts, 0);
  }
};

}  // namespace

TEST_F(GameWayOutTest, AReplayLeadsBackToTheRecordsByItsButtonAndByTheBackKey) {
  OpenReplay();
  ASSERT_TRUE(Click("KifuNextButton"));
  EXPECT_EQ(Controller()->nante, 1);
  ASSERT_TRUE(Click("KifuBackButton"));
  ASSERT_TRUE(Reach(scenes::kKifuList));
  EXPECT_TRUE(Shown("KifuItem1"));

  harness->Step(2);
  engine::Transform* replay = harness->Find("KifuItem1")->transform()->Find("ReplayButton");
  input->Tap(*input->ScreenPointOf(replay->gameObject()));
  ASSERT_TRUE(Reach(scenes::kGame));
  // Played to its end, the result lies over the board and the way back stays in reach.
  ASSERT_TRUE(Click("KifuEndButton"));
  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kKifuList));
  ExpectNothingRecorded();
  EXPECT_EQ(PieceManager::LoadKifuNo, 1);
}

// (name, by the back key, while the result panel is up)
using LeaveCase = std::tuple<const char*, bool>;
class ComputerGameLeaveTest : public GameWayOutTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ComputerGameLeaveTest, AComputerGameIsLeftForTheTitleWithNothingRecorded) {
  auto [name, backKey] = GetParam();
  OpenComputerGame();
  PieceManager* pm = Controller();
  // Resign is no choice while two computers play; leaving is.
  EXPECT_FALSE(Shown("ResignButton"));
  ASSERT_TRUE(Shown("LeaveButton"));
  EXPECT_EQ(harness->TextOf("LeaveButton"), Localization::GetText("t24"));
  if (backKey)
    harness->PressBackKey();
  else
    ASSERT_TRUE(Click("LeaveButton"));
  const int plies = pm->nante;
  ASSERT_TRUE(SceneLoader::IsActive());
  // While the fade covers the board, no engine plays on into a result.
  EXPECT_TRUE(pm->gameSet);
  harness->Step(3);
  EXPECT_FALSE(pm->isAIThinking);
  ASSERT_TRUE(Reach(scenes::kTitle));
  EXPECT_GE(plies, 2);
  ExpectNothingRecorded();
  EXPECT_TRUE(SaveData::CPUFellow());
}

INSTANTIATE_TEST_SUITE_P(Leave, ComputerGameLeaveTest,
                         ::testing::Values(LeaveCase{"ByTheButton", false}, LeaveCase{"ByTheBackKey", true}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(std::get<0>(info.param)); });

// A game between two computers that has ended is left the same way, by the key too.
TEST_F(GameWayOutTest, AnEndedComputerGameIsLeftByTheBackKey) {
  OpenComputerGame();
  PieceManager* pm = Controller();
  pm->SetResult(TaikyokuLogData::DRAW);
  harness->Step(2);
  ASSERT_TRUE(Shown("ResultPanel"));
  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kTitle));
}

// In a game the player plays, the back key asks the resignation question where a resignation
// would be taken, and does nothing else.
TEST_F(GameWayOutTest, TheBackKeyOfAPlayersGameAsksTheResignationQuestionOnly) {
  SaveData::SetCPULevel(1);
  Boot();
  ASSERT_TRUE(Click("VsComputerButton"));
  ASSERT_TRUE(Reach(scenes::kGameSetting));
  ASSERT_TRUE(Tap("BlackToggle"));
  ASSERT_TRUE(Click("StartButton"));
  ASSERT_TRUE(Reach(scenes::kGame));
  PieceManager* pm = Controller();
  ASSERT_TRUE(pm);
  EXPECT_FALSE(Shown("LeaveButton"));

  // The computer's turn: no resignation would be taken, so the key does nothing.
  ASSERT_TRUE(pm->CheckCPUTurn());
  if (pm->nante == 0) {
    harness->PressBackKey();
    harness->Step(2);
    EXPECT_FALSE(Shown("ResignDialog"));
  }
  ASSERT_TRUE(harness->StepUntilWithWorkers([pm] { return pm->nante == 1 && !pm->isAIThinking && !pm->AnimationNow(); }));
  harness->Step(2);

  // The options window lies over the Resign button: the key leaves it alone.
  ASSERT_TRUE(Click("SettingButton"));
  harness->Step(2);
  harness->PressBackKey();
  harness->Step(40);
  EXPECT_FALSE(Shown("ResignDialog"));
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGame);
  ASSERT_TRUE(Click("SettingCloseButton"));
  harness->Step(40);

  harness->PressBackKey();
  harness->Step(2);
  ASSERT_TRUE(Shown("ResignDialog"));
  harness->PressBackKey();  // nothing more: the question stays, nothing resigns
  harness->Step(40);
  EXPECT_TRUE(Shown("ResignDialog"));
  EXPECT_FALSE(pm->gameSet);
  ASSERT_TRUE(Click("ResignNo"));
  EXPECT_FALSE(Shown("ResignDialog"));

  harness->PressBackKey();
  ASSERT_TRUE(Click("ResignYes"));
  harness->Step(2);
  EXPECT_TRUE(pm->gameSet);
  EXPECT_EQ(SaveData::PlayCount(), 1);
  // Over the result panel the key does nothing: the panel has its own ways on.
  harness->PressBackKey();
  harness->Step(60);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kGame);
  EXPECT_FALSE(Shown("ResignDialog"));
}

// In the knight's tour the back key does what its Resign does: the question, then the stage's
// end as failed.
TEST_F(GameWayOutTest, TheBackKeyOfTheKnightsTourResignsAsItsResignButtonDoes) {
  Boot();
  ASSERT_TRUE(Click("KnightTourButton"));
  ASSERT_TRUE(Reach(scenes::kStageSelect));
  harness->StepSeconds(1);
  ASSERT_TRUE(Click("Stage1"));
  ASSERT_TRUE(Reach(scenes::kGame));
  PieceManager* pm = Controller();
  ASSERT_TRUE(pm && PieceManager::KnightTour);
  // The help that the first stage shows lies over the footer: the key leaves it alone.
  if (Shown("KnightHelpDialog")) {
    harness->PressBackKey();
    harness->Step(2);
    EXPECT_FALSE(Shown("ResignDialog"));
    ASSERT_TRUE(Click("KnightHelpClose"));
  }
  harness->PressBackKey();
  harness->Step(2);
  ASSERT_TRUE(Shown("ResignDialog"));
  // The question lies over the stage's panel, so its Answer cannot be reached meanwhile: a touch
  // there meets the question's shade.
  engine::Canvas::ForceUpdateCanvases();
  auto at = input->WidgetCentre("KnightTourPanel");
  ASSERT_TRUE(at);
  auto hits = engine::ui::RaycastAll(*at);
  ASSERT_FALSE(hits.empty());
  engine::Transform* question = harness->Find("ResignDialog")->transform();
  engine::Transform* top = hits.front().gameObject->transform();
  EXPECT_TRUE(top == question || top->IsChildOf(question)) << top->gameObject()->name();
  ASSERT_TRUE(Click("ResignYes"));
  harness->Step(2);
  EXPECT_TRUE(pm->knightGameSet);
  EXPECT_TRUE(Shown("StageSelectButton"));
}
