// What a player reads during a game, from the real text table in both languages: the
// knight's-tour stage label, the take-back question and the name tags.
#include <gtest/gtest.h>

#include <string>

#include "frame/localization.h"
#include "tests/play/knight_tour_fixture.h"

namespace {

struct LanguageCase {
  const char* language;
  const char* stageLabel;
  const char* questionMark;
  // Name tags: the local player and the computer.
  const char* you;
  const char* computer;
};

const LanguageCase kLanguages[] = {
    {"English", "Stage 1", "?", "You", "CPU"},
    {"Japanese", "ステージ 1", "？", "あなた", "コンピュータ"},
};

std::string CaseName(const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.language; }

// The table's own texts instead of the keys the other game tests read.
void UseTextTable(const char* language) {
  Localization::ResetInstance();
  Localization::Initialize(language);
  PlayHooks::Current().texts = std::make_shared<PlayTexts>();
}

class StageLabel : public KnightTourTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void TearDown() override {
    KnightTourTest::TearDown();
    Localization::ResetInstance();
  }
};

TEST_P(StageLabel, TheStageNumberFollowsItsLabelAfterOneBlank) {
  UseTextTable(GetParam().language);
  Boot();
  harness->Step(1);
  EXPECT_EQ(harness->TextOf("KnightStageNoText"), GetParam().stageLabel);
}

INSTANTIATE_TEST_SUITE_P(Languages, StageLabel, ::testing::ValuesIn(kLanguages), CaseName);

class TakeBackQuestion : public GameTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    Localization::ResetInstance();
  }
};

TEST_P(TakeBackQuestion, TheDialogAsksBeforeItTakesBack) {
  UseTextTable(GetParam().language);
  Boot();
  TapPlay(4, 1, 4, 3);  // e4
  TapPlay(4, 6, 4, 4);  // e5
  ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
  harness->Step(2);
  const std::string question = harness->TextOf("PrevTwoText").value_or("<none>");
  EXPECT_TRUE(question.ends_with(GetParam().questionMark)) << question;
  EXPECT_NE(question, Localization::GetText("t36"));  // not the button's own label
  ASSERT_TRUE(harness->ClickButton("PrevTwoYes"));
  Settle();
  EXPECT_EQ(pm->nante, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TakeBackQuestion, ::testing::ValuesIn(kLanguages), CaseName);

class NameTags : public TakeBackQuestion {
 protected:
  struct Tags {
    std::string player, enemy, enemyLevel;
  };
  Tags BootAndRead() {
    UseTextTable(GetParam().language);
    SaveData::SetCPULevel(2);
    SaveData::SetCPU2Level(4);
    Boot();
    harness->Step(1);
    return {harness->TextOf("PlayerNameText").value_or("<none>"), harness->TextOf("EnemyNameText").value_or("<none>"),
            harness->TextOf("EnemyLevelText").value_or("<none>")};
  }
};

// Each tag names its side in the game's language, in every way of playing on one device; a
// second person's tag stays empty and levels read "Lv." in both languages.
TEST_P(NameTags, NameTheirSidesInTheGamesLanguage) {
  const LanguageCase& c = GetParam();
  SaveData::SetCPU(true);
  Tags vsComputer = BootAndRead();
  EXPECT_EQ(vsComputer.player, c.you);
  EXPECT_EQ(vsComputer.enemy, c.computer);
  EXPECT_EQ(vsComputer.enemyLevel, "Lv.2");

  harness.reset();
  SaveData::SetCPU(false);
  Tags twoPlayers = BootAndRead();
  EXPECT_EQ(twoPlayers.player, c.you);
  EXPECT_EQ(twoPlayers.enemy, "");
  EXPECT_EQ(twoPlayers.enemyLevel, "");

  harness.reset();
  SaveData::SetCPUFellow(true);
  Tags computers = BootAndRead();
  EXPECT_EQ(computers.player, "Lv.4");
  EXPECT_EQ(computers.enemy, c.computer);
  EXPECT_EQ(computers.enemyLevel, "Lv.2");
}

INSTANTIATE_TEST_SUITE_P(Languages, NameTags, ::testing::ValuesIn(kLanguages), CaseName);

}  // namespace
