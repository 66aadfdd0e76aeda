// Campaign judgement: pacing over occasions, the language filter, date bounds and the choice
// between rows.
#include "servicekit/incentive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/debug.h"
#include "frame/local_date_time.h"
#include "platform/engine/application.h"
#include "platform/store/prefs.h"
#include "servicekit/incentive_controller.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

using Tarvo::Incentive;
using Tarvo::IncentiveDto;

// Checks how campaign rows are chosen: by spot, language, dates and counters that are kept in the
// stored preferences between occasions. Row makes an active row that the tests then narrow, and a
// list's Judge reports whether one shows and which. The last tests go through the component, which
// judges the shared default list and acts on the chosen row. Each test starts with empty
// preferences and a clock fixed at noon UTC, so counters and date bounds are predictable.
IncentiveDto Row(int id, int spot = 1) {
  IncentiveDto row;
  row.id = id;
  row.spot = spot;
  row.active = true;
  row.url = "https://example.com/" + std::to_string(id);
  return row;
}

class IncentiveTest : public ::testing::Test {
 protected:
  IncentiveTest() {
    store::Prefs::DeleteAll();
    Debug::SetIsDebugBuild(true);
    LocalDateTime::SetFixedClock({2026, 4, 1, 12, 0, 0}, 0);
  }
  // The clock source, the preferences and the default list are shared by the whole process, so
  // each is put back for the next test.
  ~IncentiveTest() override {
    LocalDateTime::SetClockSource(nullptr);
    store::Prefs::DeleteAll();
    Incentive::SetDefaultIncentive(nullptr);
  }
  // Reads a row's stored counter by name; a counter that was never written reads as 0.
  static int Counter(const IncentiveDto& row, const char* name) {
    return store::Prefs::GetInt(*Incentive::GetKey(row, name), 0);
  }

  test_support::Harness harness;
  test_support::LogCapture log;
};

// firstView is the number of occasions hidden before the first show, and interval the number
// hidden between two shows. A negative interval allows one show only.
struct PacingCase {
  const char* name;
  int firstView;
  int interval;
  std::string shows;  // one letter per occasion: x shown, . not
  std::vector<int> intervalKeys;  // after each occasion; empty: not checked
};

class IncentivePacingTest : public IncentiveTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(IncentivePacingTest, ShowsOnItsOccasions) {
  const PacingCase& c = GetParam();
  IncentiveDto row = Row(7);
  row.firstView = c.firstView;
  row.interval = c.interval;
  // One list serves every occasion; the progress between occasions is followed through the stored
  // counter.
  Incentive list(Incentive::Rows{row});
  std::string shows;
  std::vector<int> keys;
  for (size_t i = 0; i < c.shows.size(); ++i) {
    std::optional<IncentiveDto> chosen;
    // Judge moves the counters as it answers, so it is called exactly once for each occasion.
    shows += list.Judge(1, chosen) ? 'x' : '.';
    keys.push_back(Counter(row, "intervalKey"));
  }
  EXPECT_EQ(shows, c.shows);
  if (!c.intervalKeys.empty()) {
    EXPECT_EQ(keys, c.intervalKeys);
  }
}

// With interval 2 the counter is 1 after a show and climbs to 3 over two hidden occasions; the
// next occasion shows and sets it back to 1. With -1 it stays at -2 after the single show.
// SeededCampaign hides two, shows the third, hides five and shows the ninth.
INSTANTIATE_TEST_SUITE_P(
    Occasions, IncentivePacingTest,
    ::testing::Values(PacingCase{"FirstViewTwoEveryOccasion", 2, 0, "..xxxx", {}},
                      PacingCase{"IntervalTwo", 0, 2, "x..x..x", {1, 2, 3, 1, 2, 3, 1}},
                      PacingCase{"OnceOnly", 0, -1, "x....", {-2, -2, -2, -2, -2}},
                      PacingCase{"OtherNegativeShowsOnce", 0, -3, "x....", {}},
                      PacingCase{"FirstViewOneIntervalOne", 1, 1, ".x.x.x", {}},
                      PacingCase{"SeededCampaign", 2, 5, "..x.....x.", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The filter is a comma-separated list of language names, where a leading "!" excludes a language.
struct LanguageCase {
  const char* name;
  std::optional<std::string> filter;
  engine::SystemLanguage device;
  bool passes;
};

class JudgeLanguageTest : public IncentiveTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(JudgeLanguageTest, Filters) {
  engine::Application::SetSystemLanguage(GetParam().device);
  IncentiveDto row = Row(1);
  row.language = GetParam().filter;
  EXPECT_EQ(Tarvo::JudgeLanguage(row), GetParam().passes);
}

using engine::SystemLanguage;
// Pieces are tried from left to right and the first that matches the device decides, so
// "english,!english" passes on English and "!english,english" does not. Case and blanks, including
// the wide U+3000 blank, are ignored, and a filter with nothing left passes everywhere. A piece
// that merely contains the language name matches too.
INSTANTIATE_TEST_SUITE_P(
    Filters, JudgeLanguageTest,
    ::testing::Values(LanguageCase{"NoFilter", std::nullopt, SystemLanguage::French, true},
                      LanguageCase{"EmptyFilter", "", SystemLanguage::French, true},
                      LanguageCase{"ListedJapanese", "japanese,english", SystemLanguage::Japanese, true},
                      LanguageCase{"NotListedFrench", "japanese,english", SystemLanguage::French, false},
                      LanguageCase{"NotJapaneseOnJapanese", "!japanese", SystemLanguage::Japanese, false},
                      LanguageCase{"NotJapaneseOnEnglish", "!japanese", SystemLanguage::English, true},
                      LanguageCase{"NotEnglishOnJapanese", "!english", SystemLanguage::Japanese, true},
                      LanguageCase{"NotEnglishOnEnglish", "!english", SystemLanguage::English, false},
                      LanguageCase{"BlanksAndCommasOnly", " , ,\u3000,", SystemLanguage::English, true},
                      LanguageCase{"CaseAndBlanksIgnored", " Japa nese\u3000", SystemLanguage::Japanese, true},
                      LanguageCase{"FirstMatchingPieceDecides", "english,!english", SystemLanguage::English, true},
                      LanguageCase{"FirstMatchingNegativeDecides", "!english,english", SystemLanguage::English, false},
                      LanguageCase{"ContainmentMatches", "xenglishx", SystemLanguage::English, true}),
    [](const auto& info) { return std::string(info.param.name); });

// utc is the expected time in seconds since the epoch, or absent when the text must be refused.
struct InstantCase {
  const char* name;
  std::string text;
  std::optional<int64_t> utc;
};

class CampaignInstantTest : public ::testing::TestWithParam<InstantCase> {};

TEST_P(CampaignInstantTest, Reads) { EXPECT_EQ(Tarvo::ParseCampaignInstant(GetParam().text), GetParam().utc); }

// The first three texts name the same instant: 09:00 less nine hours, and 18:30 on the day before
// plus five and a half hours, are both midnight UTC on 1 April. An offset or Z is required, since
// the instant would otherwise depend on the device's zone.
INSTANTIATE_TEST_SUITE_P(
    Texts, CampaignInstantTest,
    ::testing::Values(InstantCase{"Utc", "2026-04-01T00:00:00Z", 1775001600},
                      InstantCase{"EastOffset", "2026-04-01T09:00:00+09:00", 1775001600},
                      InstantCase{"WestOffset", "2026-03-31T18:30:00-05:30", 1775001600},
                      InstantCase{"NoOffset", "2026-04-01T00:00:00", std::nullopt},
                      InstantCase{"BlankSeparator", "2026-04-01 00:00:00Z", std::nullopt},
                      InstantCase{"NoSuchDay", "2026-04-31T00:00:00Z", std::nullopt},
                      InstantCase{"BadHour", "2026-04-01T24:00:00Z", std::nullopt},
                      InstantCase{"Words", "next tuesday", std::nullopt}, InstantCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IncentiveTest, DateBoundsLimitTheRowAndAnUnreadableOneHidesIt) {
  struct Case {
    std::optional<std::string> start, end;
    bool shows;
  };
  // The clock stands at 12:00:00 UTC, and an end at that very second still shows. The start at
  // 20:00 with +09:00 is 11:00 UTC, so it has passed. An absent bound is open, while a bound that
  // is present but unreadable hides the row.
  const Case cases[] = {{std::nullopt, std::nullopt, true},
                        {"2026-04-01T11:59:59Z", "2026-04-01T12:00:00Z", true},
                        {"2026-04-01T12:00:01Z", std::nullopt, false},
                        {std::nullopt, "2026-04-01T11:59:59Z", false},
                        {"2026-04-01T20:00:00+09:00", std::nullopt, true},
                        {"2026/04/01", std::nullopt, false},
                        {std::nullopt, "", false}};
  int id = 1;
  for (const Case& c : cases) {
    // Each case gets its own id, so no stored counter is shared between cases.
    IncentiveDto row = Row(id++);
    row.start = c.start;
    row.end = c.end;
    EXPECT_EQ(Incentive::Judge(row), c.shows) << c.start.value_or("-") << " .. " << c.end.value_or("-");
  }
  // One entry for each of the last two cases, whose bounds cannot be read.
  EXPECT_EQ(log.Count("unreadable"), 2);
}

TEST_F(IncentiveTest, TheHigherIdWinsAndEveryRowOfTheSpotAndLanguageMoves) {
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  IncentiveDto low = Row(3), high = Row(9), otherSpot = Row(12, 2), otherLanguage = Row(15);
  // Five hidden occasions keep every row from showing, so the first Judge only moves counters.
  low.firstView = high.firstView = otherSpot.firstView = otherLanguage.firstView = 5;
  otherLanguage.language = "japanese";
  IncentiveDto inactive = Row(20);
  inactive.active = false;
  // Given out of order and with gaps, to show that the list sorts itself by falling id.
  Incentive list(Incentive::Rows{std::nullopt, low, otherSpot, std::nullopt, high, otherLanguage, inactive});
  ASSERT_TRUE(list.IncentiveDtoList());
  const auto& rows = *list.IncentiveDtoList();
  EXPECT_EQ(rows.front()->id, 20);
  EXPECT_FALSE(rows[rows.size() - 1]);  // absent rows last
  EXPECT_FALSE(rows[rows.size() - 2]);

  std::optional<IncentiveDto> chosen;
  EXPECT_FALSE(list.Judge(1, chosen));
  // Both rows that fit the spot and language count the occasion, not just the one with the higher
  // id. Rows for another spot or language stay at 0.
  EXPECT_EQ(Counter(low, "firstViewKey"), 1);
  EXPECT_EQ(Counter(high, "firstViewKey"), 1);
  EXPECT_EQ(Counter(otherSpot, "firstViewKey"), 0);
  EXPECT_EQ(Counter(otherLanguage, "firstViewKey"), 0);
  low.firstView = high.firstView = 0;
  // A new list is needed because the changed firstView values are in the local rows, not in the
  // first list.
  Incentive ready(Incentive::Rows{low, high});
  EXPECT_TRUE(ready.Judge(1, chosen));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->id, 9);
}

TEST_F(IncentiveTest, AYesStopsALastRowForGoodAndNothingChosenDoesNothing) {
  IncentiveDto row = Row(4);
  row.last = true;
  Incentive::SetDefaultIncentive(std::make_shared<Incentive>(Incentive::Rows{row}));
  engine::GameObject* go = engine::GameObject::Create("Incentive");
  auto* controller = go->AddComponent<IncentiveManager2>();
  // The component judges only rows of its own spot.
  controller->_spot = 1;

  // Nothing chosen yet: neither marks nor opens anything.
  controller->Last();
  controller->OpenUrl();
  EXPECT_EQ(engine::Application::lastOpenedURL(), "");
  EXPECT_EQ(Counter(row, "lastKey"), 0);

  ASSERT_TRUE(controller->Judge());
  controller->No();
  ASSERT_TRUE(controller->Judge());  // a no changes nothing
  controller->Yes();
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/4");
  // Yes opened the address and also marked the row as finished, because its last flag is set. From
  // then on it is not chosen again.
  EXPECT_FALSE(controller->Judge());

  IncentiveDto silent = Row(5, 3);
  silent.url = "";
  Incentive::SetDefaultIncentive(std::make_shared<Incentive>(Incentive::Rows{silent}));
  // Leaves a known value behind, so the check at the end can tell that OpenUrl opened nothing.
  engine::Application::OpenURL("none");
  controller->_spot = 3;
  ASSERT_TRUE(controller->Judge());
  controller->OpenUrl();
  EXPECT_EQ(engine::Application::lastOpenedURL(), "none");
}

// A default list without rows and no default list at all must both give a plain false.
TEST_F(IncentiveTest, NoListMeansNoCampaign) {
  Incentive::SetDefaultIncentive(std::make_shared<Incentive>(Incentive::Rows{}));
  engine::GameObject* go = engine::GameObject::Create("Incentive");
  auto* controller = go->AddComponent<IncentiveManager2>();
  EXPECT_FALSE(controller->Judge());
  Incentive::SetDefaultIncentive(nullptr);
  EXPECT_FALSE(controller->Judge());
  EXPECT_EQ(Incentive(Incentive::Rows{}).ToStringAll(), "IncentiveDtoList.Count : 0");
}

}  // namespace
