// How the back-end's settings rows change the run's prompts and the stored settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/debug.h"
#include "frame/exit_dialog.h"
#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "servicekit/general.h"
#include "servicekit/market_induction.h"
#include "servicekit/rate_dialog.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using Tarvo::GeneralDto;
using Tarvo::GeneralJson;

// Feeds hand-made settings rows to GeneralController::Apply and checks where their values land.
// Row and Reply build the input without a server. Some values go to static fields of the rating
// and update prompts and others to the stored preferences, so the fixture resets both around each
// test. A row's id selects what it changes, and its numbers and texts are taken by position.
GeneralDto Row(int id, std::vector<int> ints = {}, std::vector<std::optional<std::string>> texts = {}) {
  GeneralDto row;
  row.id = id;
  // Pointer tables let the numbered fields be filled by index; fields beyond the given values keep
  // their defaults, and values beyond the fifth are dropped.
  int32_t* i[] = {&row.int1, &row.int2, &row.int3, &row.int4, &row.int5};
  std::optional<std::string>* s[] = {&row.string1, &row.string2, &row.string3, &row.string4, &row.string5};
  for (std::size_t k = 0; k < ints.size() && k < 5; ++k) *i[k] = ints[k];
  for (std::size_t k = 0; k < texts.size() && k < 5; ++k) *s[k] = texts[k];
  return row;
}

// A row may be absent, as in a list that holds nil elements, so the rows are optional.
GeneralJson Reply(std::vector<std::optional<GeneralDto>> rows) {
  GeneralJson reply{std::string()};
  reply.generalList = std::move(rows);
  return reply;
}

class GeneralSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    h.Boot("Empty");
    store::Prefs::DeleteAll();
    Debug::SetIsDebugBuild(true);
    Reset();
  }
  void TearDown() override {
    Reset();
    store::Prefs::DeleteAll();
  }
  // These are statics that would carry over into the next test. The values 3 and 0 are the
  // starting point that the "changes nothing" checks compare with.
  static void Reset() {
    GeneralController::RateDialogShowCount = 3;
    GeneralController::RateDialogShowWin = 0;
    MarketInduction::ResetStatics();
    RateDialog::ResetStatics();
  }
  // Writes the stored language choice, which decides which number of row 5 sets the board view.
  void SetLanguage(bool japanese) { store::Prefs::SetInt(SaveData::JapaneseKey, japanese ? 1 : 0); }

  test_support::Harness h;
  test_support::LogCapture log;
};

TEST_F(GeneralSettingsTest, RatingRowsChangeTheRatingPromptAndNothingElse) {
  // Row 2 carries the two numbers and the Japanese texts, row 3 the English ones. In both, the
  // texts run title, message, rate, later, refuse.
  GeneralController::Apply(Reply({Row(2, {5, 1}, {"題", "本文", "評価", "後で", "しない"}),
                                  Row(3, {}, {"Title", "Message", "Rate", "Later", "Never"})}));
  EXPECT_EQ(GeneralController::RateDialogShowCount, 5);
  EXPECT_EQ(GeneralController::RateDialogShowWin, 1);
  EXPECT_EQ(RateDialog::titleStringJP, "題");
  EXPECT_EQ(RateDialog::refuseButtonStringJP, "しない");
  EXPECT_EQ(RateDialog::titleStringUS, "Title");
  EXPECT_EQ(RateDialog::messageStringUS, "Message");
  EXPECT_EQ(RateDialog::rateButtonStringUS, "Rate");
  EXPECT_EQ(RateDialog::laterButtonStringUS, "Later");
  EXPECT_EQ(RateDialog::refuseButtonStringUS, "Never");
  EXPECT_FALSE(MarketInduction::ShowStart);
  EXPECT_FALSE(SaveData::HasMode2D());
  EXPECT_FALSE(store::Prefs::HasKey(SaveData::DispNetPlayKey));
  EXPECT_FALSE(store::Prefs::HasKey(ExitDialog::ServerUrlButtonUse2Key));
  // One entry for the whole list, although two rows were applied.
  EXPECT_EQ(log.Count("アプリ情報チェック"), 1);
}

TEST_F(GeneralSettingsTest, TheUpdateRowArmsThePromptWithItsValuesInOrder) {
  // Here the messages come before the titles, unlike in the rating rows. The third number, 8,
  // becomes ServerAppVerLower; 7 and 9 reach none of the fields checked below.
  GeneralController::Apply(Reply({Row(1, {1, 7, 8, 1, 9}, {"2.0", "ja msg", "en msg", "ja title", "en title"})}));
  EXPECT_TRUE(MarketInduction::ShowStart);
  EXPECT_EQ(MarketInduction::ServerAppVer, "2.0");
  EXPECT_EQ(MarketInduction::ServerAppMessage, "ja msg");
  EXPECT_EQ(MarketInduction::ServerAppMessageEn, "en msg");
  EXPECT_EQ(MarketInduction::ServerAppTitle, "ja title");
  EXPECT_EQ(MarketInduction::ServerAppTitleEn, "en title");
  EXPECT_EQ(MarketInduction::ServerAppShow, 1);
  EXPECT_EQ(MarketInduction::ServerAppVerLower, 8);
  EXPECT_EQ(MarketInduction::ServerAppForce, 1);
}

struct BoardViewCase {
  const char* name;
  bool japanese;
  std::optional<bool> storedBefore;  // the player's own choice, if any
  // English reads int1 and Japanese reads int2, where 1 means the 2D view. With 0 and 1, a fresh
  // Japanese player gets 2D and a fresh English player gets 3D.
  int int1, int2;
  bool mode2D;
};

class RowFiveBoardView : public GeneralSettingsTest, public ::testing::WithParamInterface<BoardViewCase> {};

// Row 5 sets the view only while none is stored. The second Apply flips both numbers, so it would
// change the view in either language if the stored value did not hold it.
TEST_P(RowFiveBoardView, IsAFirstDefaultOnly) {
  const BoardViewCase& c = GetParam();
  SetLanguage(c.japanese);
  // Leaving the key unset is what makes a case a fresh install.
  if (c.storedBefore) SaveData::SetMode2D(*c.storedBefore);
  GeneralController::Apply(Reply({Row(5, {c.int1, c.int2, 0, 0, 0})}));
  EXPECT_EQ(SaveData::Mode2D(), c.mode2D);
  // A later fetch (or a later row of the same list) with the opposite view changes nothing.
  GeneralController::Apply(Reply({Row(5, {1 - c.int1, 1 - c.int2, 0, 0, 0})}));
  EXPECT_EQ(SaveData::Mode2D(), c.mode2D);
}

// In PlayersChoiceStays the first row agrees with the stored 3D view; the flipped row, with 1 and
// 1, is the one that would overwrite it.
const BoardViewCase kBoardViews[] = {
    {"FreshJapanese2D", true, std::nullopt, 0, 1, true},
    {"FreshEnglish3D", false, std::nullopt, 0, 1, false},
    {"FreshEnglish2D", false, std::nullopt, 1, 0, true},
    {"PlayersChoiceStays", true, false, 0, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Views, RowFiveBoardView, ::testing::ValuesIn(kBoardViews),
                         [](const ::testing::TestParamInfo<BoardViewCase>& info) { return std::string(info.param.name); });

TEST_F(GeneralSettingsTest, RowFiveOffersOnlinePlayBelowVersionCodeFiftyTwo) {
  // The third number controls DispNetPlay: 51 turns it on and 52 turns it off. The fourth is the
  // English online setting and the fifth the Japanese one.
  GeneralController::Apply(Reply({Row(5, {0, 0, 51, 0, 1})}));
  EXPECT_TRUE(SaveData::DispNetPlay());
  EXPECT_TRUE(SaveData::GameSettingVSOnlineJp());
  EXPECT_FALSE(SaveData::GameSettingVSOnlineEn());
  // Unlike the board view, these settings follow each fetch, so the second row replaces the first
  // one's values.
  GeneralController::Apply(Reply({Row(5, {0, 0, 52, 1, 0})}));
  EXPECT_FALSE(SaveData::DispNetPlay());
  EXPECT_FALSE(SaveData::GameSettingVSOnlineJp());
  EXPECT_TRUE(SaveData::GameSettingVSOnlineEn());
}

TEST_F(GeneralSettingsTest, MinusOneTurnsTheRatingCheckOff) {
  GeneralController::Apply(Reply({Row(2, {-1, 0})}));
  // The negative number is kept as it came and does not fall back to the default of 3.
  EXPECT_EQ(GeneralController::RateDialogShowCount, -1);
}

// An empty list and a list that was never set both end before the log entry is written.
TEST_F(GeneralSettingsTest, AnEmptyOrMissingListChangesNothingAndLogsNothing) {
  GeneralController::Apply(Reply({}));
  GeneralJson none{std::string()};
  GeneralController::Apply(none);
  EXPECT_EQ(log.Count("アプリ情報チェック"), 0);
  EXPECT_EQ(GeneralController::RateDialogShowCount, 3);
}

TEST_F(GeneralSettingsTest, AbsentAndUnknownRowsAreSkippedAndTheLastRowOfAnIdWins) {
  // Rows 4 and 99 have no effect here. Row 2 comes twice, so 5 is written first and then replaced
  // by 7.
  GeneralController::Apply(Reply({std::nullopt, Row(2, {5}), Row(4, {9, 9, 9, 9, 9}), std::nullopt, Row(2, {7}),
                                  Row(99, {1})}));
  EXPECT_EQ(GeneralController::RateDialogShowCount, 7);
  EXPECT_FALSE(MarketInduction::ShowStart);
  EXPECT_FALSE(SaveData::HasMode2D());
  EXPECT_EQ(log.Count("アプリ情報チェック"), 1);
}

TEST_F(GeneralSettingsTest, NilTextsStayAbsent) {
  GeneralController::Apply(Reply({Row(3, {}, {"Title", "Message"})}));
  // A nil text overwrites: the earlier "Title" is cleared and not kept as a fallback.
  GeneralController::Apply(Reply({Row(3, {}, {std::nullopt, "Other"})}));
  EXPECT_EQ(RateDialog::titleStringUS, std::nullopt);
  EXPECT_EQ(RateDialog::messageStringUS, "Other");

  // The texts with the separator are stored whole; nothing is split at this stage.
  GeneralController::Apply(Reply({Row(6, {1}, {"A\u25CFB", "https://a\u25CFhttps://b", "a\u25CFb"})}));
  EXPECT_EQ(ExitDialog::ServerUrlButtonUse2(), 1);
  EXPECT_EQ(ExitDialog::ServerButtonTitleString2(), "A\u25CFB");
  EXPECT_EQ(ExitDialog::ServerButtonUrlString2(), "https://a\u25CFhttps://b");
  EXPECT_EQ(ExitDialog::ServerButtonTitleStringEN2(), "a\u25CFb");
  // This row has no texts, so the three stored keys are removed, while the number is stored as 0.
  GeneralController::Apply(Reply({Row(6, {0})}));
  EXPECT_EQ(ExitDialog::ServerUrlButtonUse2(), 0);
  for (const char* key : {ExitDialog::ServerButtonTitleString2Key, ExitDialog::ServerButtonUrlString2Key,
                          ExitDialog::ServerButtonTitleStringEN2Key})
    EXPECT_FALSE(store::Prefs::HasKey(key)) << key;
}

}  // namespace
