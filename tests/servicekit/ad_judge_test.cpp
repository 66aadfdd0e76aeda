// The ad list's choice of a row for a spot (weighted draw, activity, language) and the language
// filter itself.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/random.h"
#include "servicekit/ad_manager.h"
#include "tests/support/harness.h"

namespace {

using Tarvo::Ad::AdDto;
using Tarvo::Ad::AdJson;
using Tarvo::Ad::AdManager;

AdDto Row(int id, int spot, int percent, bool active = true, std::optional<std::string> language = {}) {
  AdDto row;
  row.id = id;
  row.spot = spot;
  row.percent = percent;
  row.active = active;
  row.language = std::move(language);
  return row;
}

// Hands out the scripted draws in order and notes the range of each request.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::vector<float> draws) : draws_(std::move(draws)) {}
  float operator()(float max) {
    maxes.push_back(max);
    return next_ < draws_.size() ? draws_[next_++] : 0.0f;
  }
  std::vector<float> maxes;

 private:
  std::vector<float> draws_;
  size_t next_ = 0;
};

struct JudgeCase {
  const char* name;
  std::vector<std::optional<AdDto>> rows;
  std::vector<float> draws;
  int expectedId;  // 0: no row
  std::vector<float> expectedMaxes;
};

void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name << ": draws";
  for (float d : c.draws) *os << " " << d;
  *os << ", expects row " << c.expectedId;
}

class AdJudge : public ::testing::TestWithParam<JudgeCase> {
 protected:
  void SetUp() override { engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese); }
  void TearDown() override { AdManager::ResetState(); }
  test_support::Harness harness;
};

TEST_P(AdJudge, DrawsTheExpectedRow) {
  const JudgeCase& c = GetParam();
  auto draws = std::make_shared<ScriptedDraws>(c.draws);
  AdManager::SetDrawSource([draws](float max) { return (*draws)(max); });
  AdJson list(c.rows);
  auto row = AdManager::Judge(1, &list);
  EXPECT_EQ(row ? row->id : 0, c.expectedId);
  // Only candidates draw, each over what is left of the weight, and never over an empty range.
  EXPECT_EQ(draws->maxes, c.expectedMaxes);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, AdJudge,
    ::testing::Values(
        JudgeCase{"FirstRowTakesItsShare", {Row(1, 1, 30), Row(2, 1, 50), Row(3, 1, 20)}, {10}, 1, {100}},
        JudgeCase{"DrawOnTheShareIsTaken", {Row(1, 1, 30), Row(2, 1, 50)}, {30}, 1, {100}},
        JudgeCase{"SecondRowDrawsOverWhatIsLeft", {Row(1, 1, 30), Row(2, 1, 50), Row(3, 1, 20)}, {40, 50}, 2,
                  {100, 70}},
        JudgeCase{"LastRowTakesTheRest", {Row(1, 1, 30), Row(2, 1, 50), Row(3, 1, 20)}, {40, 60, 20}, 3,
                  {100, 70, 20}},
        JudgeCase{"SharesBelowAHundredLeaveRoomForNoAd", {Row(1, 1, 30)}, {30.5f}, 0, {100}},
        JudgeCase{"OtherSpotsInactiveAndForeignRowsDoNotDraw",
                  {std::nullopt, Row(1, 2, 100), Row(2, 1, 100, false), Row(3, 1, 100, true, "english"),
                   Row(4, 1, 40, true, "japanese")},
                  {10}, 4, {100}},
        JudgeCase{"AShareAboveWhatIsLeftIsAlwaysTaken", {Row(1, 1, 60), Row(2, 1, 60)}, {70, 40}, 2, {100, 40}},
        // A draw past its range (a source that overshoots) uses the weight up: the next row is
        // then taken without a draw rather than drawn over an empty or reversed range.
        JudgeCase{"UsedUpWeightTakesTheNextRowWithoutADraw", {Row(1, 1, 100), Row(2, 1, 0)}, {150}, 2, {100}},
        JudgeCase{"NegativeShareIsNeverTaken", {Row(1, 1, -10), Row(2, 1, 100)}, {0, 5}, 2, {100, 110}},
        JudgeCase{"NoRows", {}, {}, 0, {}}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

TEST(AdJudgeList, AbsentListOrRowsChooseNothing) {
  test_support::Harness harness;
  EXPECT_FALSE(AdManager::Judge(1, nullptr));
  AdJson noRows;
  EXPECT_FALSE(AdManager::Judge(1, &noRows));
  AdManager::SetAdView(nullptr);
  EXPECT_FALSE(AdManager::Judge(1));
  EXPECT_EQ(AdManager::AdParameter(), nullptr);
}

// With the engine's own generator seeded, 30/50/20 come out near 30 %, 50 % and 20 %, and a
// spot whose shares add up to 60 shows no ad about 40 % of the time.
TEST(AdJudgeList, SeededDrawsFollowTheShares) {
  test_support::Harness harness;
  engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  engine::Random::InitState(12345);
  AdManager::SetAdView(std::make_shared<AdJson>(std::vector<std::optional<AdDto>>{
      Row(1, 1, 30), Row(2, 1, 50), Row(3, 1, 20), Row(4, 2, 60)}));
  constexpr int kDraws = 20000;
  std::map<int, int> spot1, spot2;
  for (int i = 0; i < kDraws; ++i) {
    auto a = AdManager::Judge(1);
    ++spot1[a ? a->id : 0];
    auto b = AdManager::Judge(2);
    ++spot2[b ? b->id : 0];
  }
  auto share = [](int count) { return 100.0 * count / kDraws; };
  EXPECT_NEAR(share(spot1[1]), 30, 1.5);
  EXPECT_NEAR(share(spot1[2]), 50, 1.5);
  EXPECT_NEAR(share(spot1[3]), 20, 1.5);
  EXPECT_EQ(spot1[0], 0);
  EXPECT_NEAR(share(spot2[4]), 60, 1.5);
  EXPECT_NEAR(share(spot2[0]), 40, 1.5);
  AdManager::ResetState();
}

struct LanguageCase {
  const char* name;
  std::optional<std::string> language;
  bool japanese;  // passes on a Japanese device
  bool english;   // passes on an English device
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.name << ": \"" << c.language.value_or("<absent>") << "\"";
}

class AdLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AdLanguage, PassesForTheListedLanguages) {
  const LanguageCase& c = GetParam();
  EXPECT_EQ(AdDto::JudgeLanguage(c.language, "Japanese"), c.japanese);
  EXPECT_EQ(AdDto::JudgeLanguage(c.language, "English"), c.english);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, AdLanguage,
    ::testing::Values(LanguageCase{"Absent", std::nullopt, true, true},
                      LanguageCase{"Empty", "", true, true},
                      LanguageCase{"OnlyJapanese", "japanese", true, false},
                      LanguageCase{"CaseNeverMatters", "JaPaNeSe", true, false},
                      LanguageCase{"LeadingBlanksStillServe", "english,  japanese", true, true},
                      LanguageCase{"ContainmentMatches", "lang:english", false, true},
                      LanguageCase{"OnlyBangEntriesServeEveryone", "!japanese,!english", true, true},
                      LanguageCase{"BangEntryNeverDecides", "japanese,!english", true, false},
                      LanguageCase{"EmptyEntriesAreSkipped", ",,english,", false, true},
                      LanguageCase{"OnlyEmptyEntriesServeEveryone", ",,", true, true},
                      LanguageCase{"OtherLanguagesOnly", "french,german", false, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// The verdict is worked out once per row, with the system language of that moment.
TEST(AdLanguageCache, TheVerdictIsKeptForTheRowsLifetime) {
  test_support::Harness harness;
  engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese);
  AdDto row = Row(1, 1, 100, true, "japanese");
  EXPECT_TRUE(row.JudgeLanguage());
  engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  EXPECT_TRUE(row.JudgeLanguage());
  EXPECT_FALSE(Row(2, 1, 100, true, "japanese").JudgeLanguage());
}

TEST(AdManagerAsset, RowsAndFlagAreRead) {
  test_support::Harness harness;
  auto manager = AdManager::Parse(
      "# comment\n"
      "useLastData = false\n"
      "row = 1, 0, true, 100,\n"
      "row = 4, 2, false, 35, japanese,!english\n"
      "row = 5, x, true, 100\n"
      "nonsense\n");
  EXPECT_FALSE(manager->_useLastData);
  ASSERT_EQ(manager->_useDefaultData.size(), 2u);
  const AdDto& first = manager->_useDefaultData[0];
  EXPECT_EQ(first.spot, 1);
  EXPECT_TRUE(first.active);
  EXPECT_EQ(first.percent, 100);
  EXPECT_FALSE(first.language);
  const AdDto& second = manager->_useDefaultData[1];
  EXPECT_EQ(second.type, 2);
  EXPECT_FALSE(second.active);
  EXPECT_EQ(second.language, "japanese,!english");

  // The shipped asset keeps the stored list and has a row for every placement spot.
  auto shipped = AdManager::Instance();
  EXPECT_TRUE(shipped->_useLastData);
  EXPECT_EQ(shipped->_useDefaultData.size(), 5u);
  AdManager::SetInstance(nullptr);
}

}  // namespace
