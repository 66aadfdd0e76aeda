// A window over the board takes every touch meant for the board, and a game against the computer
// stays whole through the take-back and resignation dialogs, by touches at both ends of the
// strength scale, with and without animation.
#include <gtest/gtest.h>

#include "frame/scene_change.h"
#include "platform/engine/input.h"
#include "tests/play/game_fixture.h"

namespace {

enum class Window { TakeBack, Resign, Settings };

struct CoverCase {
  Window window;
  int level;
  bool anime;
};

std::string WindowName(Window w) {
  switch (w) {
    case Window::TakeBack: return "TakeBack";
    case Window::Resign: return "Resign";
    case Window::Settings: return "Settings";
  }
  return "Unknown";
}

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << WindowName(c.window) << " at level " << c.level << (c.anime ? ", animated" : ", instant");
}

std::string CaseName(const ::testing::TestParamInfo<CoverCase>& info) {
  const CoverCase& c = info.param;
  return WindowName(c.window) + "Level" + std::to_string(c.level) + (c.anime ? "Animated" : "Instant");
}

class ComputerGameUnderWindows : public GameTest {
 protected:
  void BootAgainstComputer(int level, bool anime, bool personWhite = true) {
    SaveData::SetCPU(true);
    SaveData::SetCPULevel(level);
    SaveData::SetWhite(personWhite);
    SaveData::SetChessAnime(anime);
    Boot();
  }

  // Steps until the person may move again (or the game is over).
  void WaitForComputer() {
    ASSERT_TRUE(harness->StepUntil(
        [this] { return pm->gameSet || (!pm->CheckCPUTurn() && !pm->isAIThinking && !pm->AnimationNow()); }, 6000))
        << pm->kifu;
    harness->Step(1);
  }

  // The person's move by taps, and the computer's answer.
  void PlayAndAnswer(int fx, int fy, int tx, int ty) {
    int before = pm->nante;
    TapPlay(fx, fy, tx, ty);
    ASSERT_EQ(pm->nante, before + 1) << pm->kifu;
    WaitForComputer();
    ASSERT_EQ(pm->nante, before + 2) << pm->kifu;
  }

  // Both boards agree, every ply is in the record and the sides took turns.
  void ExpectWholeGame(int plies) {
    ExpectInStep();
    EXPECT_EQ(pm->nante, plies);
    EXPECT_EQ(static_cast<int>(KifuNotation::Plies(pm->kifu).size()), plies) << pm->kifu;
    EXPECT_EQ(pm->whiteTurn, plies % 2 == 0);
  }

  void Open(Window w) {
    switch (w) {
      case Window::TakeBack:
        ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
        ASSERT_TRUE(pm->prevTwoDialog->activeSelf());
        break;
      case Window::Resign:
        ASSERT_TRUE(harness->ClickButton("ResignButton"));
        ASSERT_TRUE(harness->Find("ResignDialog"));
        break;
      case Window::Settings:
        ASSERT_TRUE(harness->ClickButton("SettingButton"));
        ASSERT_TRUE(pm->SettingIsOpen());
        break;
    }
  }
};

class CoveredBoard : public ComputerGameUnderWindows, public ::testing::WithParamInterface<CoverCase> {};

}  // namespace

TEST_P(CoveredBoard, TapsUnderTheWindowPlayNothingAndTheGameGoesOnWhole) {
  const CoverCase& c = GetParam();
  BootAgainstComputer(c.level, c.anime);
  PlayAndAnswer(0, 1, 0, 2);  // a3
  PlayAndAnswer(7, 1, 7, 2);  // h3
  const std::string before = pm->kifu;
  Open(c.window);
  // Ra2 tapped through the shade, clear of the window's own buttons.
  TapSquare(0, 0);
  TapSquare(0, 1);
  harness->Step(30);
  EXPECT_EQ(pm->kifu, before);
  EXPECT_FALSE(pm->isAIThinking);
  ASSERT_NE(pm->GetPieceFromXY(0, 0), nullptr);
  EXPECT_EQ(pm->GetPieceFromXY(0, 0)->pieceType, ChessPieceType::Rook);
  EXPECT_FALSE(pm->moveEffectList[1][0]->Shown());

  switch (c.window) {
    case Window::TakeBack: {
      ASSERT_TRUE(harness->ClickButton("PrevTwoYes"));
      Settle();
      harness->Step(10);
      ExpectWholeGame(2);
      EXPECT_FALSE(pm->isAIThinking);
      EXPECT_EQ(pm->kifu, KifuNotation::Plies(before)[0] + " " + KifuNotation::Plies(before)[1]);
      break;
    }
    case Window::Resign:
      ASSERT_TRUE(harness->ClickButton("ResignNo"));
      break;
    case Window::Settings:
      ASSERT_TRUE(harness->ClickButton("SettingCloseButton"));
      break;
  }
  int plies = pm->nante;
  PlayAndAnswer(0, 0, 0, 1);
  ExpectWholeGame(plies + 2);
  EXPECT_FALSE(pm->gameSet);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsLevelsAnimation, CoveredBoard,
    ::testing::Values(CoverCase{Window::TakeBack, 1, false}, CoverCase{Window::TakeBack, 1, true},
                      CoverCase{Window::TakeBack, 10, false}, CoverCase{Window::TakeBack, 10, true},
                      CoverCase{Window::Resign, 1, false}, CoverCase{Window::Resign, 1, true},
                      CoverCase{Window::Resign, 10, false}, CoverCase{Window::Resign, 10, true},
                      CoverCase{Window::Settings, 1, false}, CoverCase{Window::Settings, 10, true}),
    CaseName);

namespace {

struct LevelCase {
  int level;
  bool anime;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "level " << c.level << (c.anime ? ", animated" : ", instant");
}

std::string LevelName(const ::testing::TestParamInfo<LevelCase>& info) {
  return "Level" + std::to_string(info.param.level) + (info.param.anime ? "Animated" : "Instant");
}

class ComputerTurns : public ComputerGameUnderWindows, public ::testing::WithParamInterface<LevelCase> {};

}  // namespace

// A take-back that lands while the computer searches stops that search before the boards go
// back, and the computer is asked again for the position it is then to move in.
TEST_P(ComputerTurns, TakeBackWhileTheComputerThinksAsksItAgain) {
  BootAgainstComputer(GetParam().level, GetParam().anime);
  PlayAndAnswer(0, 1, 0, 2);  // a3: out of the book, so the computer searches
  TapPlay(7, 1, 7, 2);        // h3
  ASSERT_TRUE(pm->isAIThinking);
  // The question is still up from before the computer's turn began.
  pm->prevTwoDialog->SetActive(true);
  auto yes = harness->ScreenPointOf("PrevTwoYes");
  ASSERT_TRUE(yes);
  engine::Input::PressTouch(0, *yes);
  harness->Step(1);
  ASSERT_TRUE(pm->isAIThinking);
  engine::Input::ReleaseTouch(0, *yes);
  harness->Step(1);
  // h3 and the computer's first answer are gone; the computer moves again for black.
  WaitForComputer();
  ExpectWholeGame(2);
  EXPECT_EQ(KifuNotation::Plies(pm->kifu)[0], "Pa2_Pa3");
  PlayAndAnswer(7, 1, 7, 2);
  ExpectWholeGame(4);
}

// The computer holds white with two plies of handicap; taking both back gives it the move
// again, and it must play it.
TEST_P(ComputerTurns, TakeBackToTheComputersTurnStartsItAgain) {
  SaveData::SetHandicap(1);
  BootAgainstComputer(GetParam().level, GetParam().anime, /*personWhite=*/false);
  WaitForComputer();
  ASSERT_EQ(pm->nante, 2);
  ASSERT_FALSE(pm->whiteTurn);
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  ASSERT_TRUE(harness->ClickButton("PrevTwoYes"));
  WaitForComputer();
  EXPECT_EQ(pm->nante, 2) << pm->kifu;
  EXPECT_FALSE(pm->whiteTurn);
  ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(LevelsAndAnimation, ComputerTurns,
                         ::testing::Values(LevelCase{1, false}, LevelCase{1, true}, LevelCase{10, false},
                                           LevelCase{10, true}),
                         LevelName);

// Resigning is offered only when it will be taken: never while the computer is to move.
TEST_P(ComputerTurns, ResignIsOfferedOnlyOnThePersonsTurn) {
  BootAgainstComputer(GetParam().level, GetParam().anime);
  TapPlay(0, 1, 0, 2);
  ASSERT_TRUE(pm->CheckCPUTurn());
  harness->ClickButton("ResignButton");
  EXPECT_FALSE(harness->Find("ResignDialog"));
  WaitForComputer();
  EXPECT_FALSE(pm->gameSet);
  ASSERT_TRUE(harness->ClickButton("ResignButton"));
  ASSERT_TRUE(harness->ClickButton("ResignYes"));
  EXPECT_TRUE(pm->gameSet);
  EXPECT_EQ(ShownResult(), TaikyokuLogData::LOSE);
  EXPECT_EQ(ShownReason(), "t32");
}

// While a scene change fades, the board takes no touch.
TEST_F(ComputerGameUnderWindows, NoMoveWhileTheSceneFadesOut) {
  Boot();
  SceneChange::FadeInOut("Game");
  harness->Step(1);
  TapSquare(4, 1);
  TapSquare(4, 3);
  EXPECT_EQ(pm->nante, 0);
  EXPECT_FALSE(pm->moveEffectList[3][4]->Shown());
}

namespace {

class OpenBoard : public GameTest, public ::testing::WithParamInterface<bool> {};

std::string ViewName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Flat" : "Slanted"; }

}  // namespace

// With no window open, nothing around the board lies over a square, so the rule that a press on
// a widget is the widget's costs the board no tap.
TEST_P(OpenBoard, EverySquareIsInTheOpen) {
  SaveData::SetMode2D(GetParam());
  Boot();
  test_support::InputScript probe(*harness);
  probe.SetScreen(1080, 1920);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      auto point = probe.ScreenPointOf(pm->moveEffectList[y][x]->gameObject());
      ASSERT_TRUE(point) << x << y;
      engine::GameObject* over = probe.UIObjectAt(*point);
      EXPECT_EQ(over, nullptr) << "square " << x << y << " lies under " << (over ? over->name() : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothViews, OpenBoard, ::testing::Bool(), ViewName);
