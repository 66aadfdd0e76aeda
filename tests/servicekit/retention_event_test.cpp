// The retention event: its window after the first measured start, judged on instants, and what it
// sends through the analytics stand-in.
#include "servicekit/retention_event.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/local_date_time.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/sdk_services.h"
#include "platform/store/prefs.h"
#include "tests/support/log_capture.h"

namespace {

// Seconds in an hour; it serves for both the elapsed times and the zone offsets.
constexpr int kHour = 3600;
constexpr const char* kFirstKey = "Login_8_24.FirstTime";
constexpr const char* kFinishKey = "Login_8_24.IsFinish";

// Plays a series of game starts by moving the clock and calling MeasureLoginRetention for each.
// State passes from one start to the next through the preferences, as it would between runs.
class RetentionEventTest : public ::testing::Test {
 protected:
  RetentionEventTest() {
    store::Prefs::Close();
    sdk::Analytics::Options options;
    // Events are recorded within the call, so Sent can be read straight after StartAt without
    // waiting for a delivery.
    options.delivery = sdk::Delivery::Inline;
    analytics = std::make_shared<sdk::Analytics>(options);
    sdk::Sdks sdks;
    sdks.analytics = analytics;
    sdk::SdkServices::Install(sdks);
  }
  // The installed services and the clock source are global and would otherwise carry over into
  // later tests.
  ~RetentionEventTest() override {
    sdk::SdkServices::ShutdownAll();
    LocalDateTime::SetClockSource(nullptr);
    store::Prefs::Close();
  }

  // The wall clock at an instant (seconds after the first start below) in a zone.
  static void ClockAt(std::int64_t sinceFirst, int utcOffsetSeconds = 9 * kHour) {
    // The offset does not enter the instant. Two calls with the same sinceFirst and different
    // zones describe the same moment with different local clocks, which the zone tests build on.
    const std::int64_t utc = kFirstUtc + sinceFirst;
    LocalDateTime::SetClockSource([utc, utcOffsetSeconds] { return LocalDateTime::ClockReading{utc, utcOffsetSeconds}; });
  }
  // A start of the game at that moment.
  void StartAt(std::int64_t sinceFirst, int utcOffsetSeconds = 9 * kHour) {
    ClockAt(sinceFirst, utcOffsetSeconds);
    MeasureLoginRetention();
  }
  int Sent() const { return analytics->EventCount("Login_8_24"); }

  // 2026-03-01T10:00:00+09:00.
  static constexpr std::int64_t kFirstUtc = 1772326800;
  // Held by the fixture as well as by the services, so its counts stay readable after ShutdownAll
  // and the same instance can be installed again.
  std::shared_ptr<sdk::Analytics> analytics;
  test_support::LogCapture log;
};

// The text keeps the local time together with its offset, so the exact instant can be recovered
// whatever zone the device is in later.
TEST_F(RetentionEventTest, TheFirstStartIsStoredAsAnInstantWithItsOffsetAndSendsNothing) {
  StartAt(0);
  EXPECT_EQ(store::Prefs::GetString(kFirstKey), "2026-03-01T10:00:00+09:00");
  EXPECT_EQ(Sent(), 0);
  EXPECT_FALSE(LoginRetention().IsFinish());
  EXPECT_EQ(LoginRetention().FirstTime().utcSeconds, kFirstUtc);
}

struct WindowCase {
  const char* name;
  std::int64_t sinceFirst;
  bool sends;
};

class RetentionWindow : public RetentionEventTest, public ::testing::WithParamInterface<WindowCase> {};

// The first start opens the measurement and the second falls inside or outside the window. It
// opens 8 hours after the first start and lasts 24, so it closes at 32 hours, and both ends count
// as inside.
TEST_P(RetentionWindow, SendsOnlyInsideBothBounds) {
  StartAt(0);
  StartAt(GetParam().sinceFirst);
  EXPECT_EQ(Sent(), GetParam().sends ? 1 : 0);
  EXPECT_EQ(LoginRetention().IsFinish(), GetParam().sends);
  EXPECT_EQ(store::Prefs::GetString(kFirstKey), "2026-03-01T10:00:00+09:00") << "the first start never moves";
}

// The negative case puts the second start an hour before the first. The elapsed time is then below
// 8 hours, so nothing is sent and the stored start is not moved back.
INSTANTIATE_TEST_SUITE_P(Starts, RetentionWindow,
                         ::testing::Values(WindowCase{"At7h59m", 7 * kHour + 59 * 60, false},
                                           WindowCase{"At8hTheWindowOpens", 8 * kHour, true},
                                           WindowCase{"At20h", 20 * kHour, true},
                                           WindowCase{"At32hTheWindowsLastSecond", 32 * kHour, true},
                                           WindowCase{"At32h00m01s", 32 * kHour + 1, false},
                                           WindowCase{"At33h", 33 * kHour, false},
                                           WindowCase{"ClockSetBackBeforeTheFirstStart", -kHour, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The start at 9 hours sends. Those at 10 and 31 are still inside the window but find the finish
// mark set.
TEST_F(RetentionEventTest, TheEventGoesOnceAndAClosedWindowNeverReopens) {
  StartAt(0);
  StartAt(9 * kHour);
  StartAt(10 * kHour);
  StartAt(31 * kHour);
  EXPECT_EQ(Sent(), 1);

  LoginRetention().Delete();
  StartAt(40 * kHour);  // starts over: this is the new first start
  // 33 hours after the new first start, with no start inside the window before it. The chance has
  // passed, so nothing is sent and the finish mark stays unset.
  StartAt(40 * kHour + 33 * kHour);
  StartAt(40 * kHour + 34 * kHour);
  EXPECT_EQ(Sent(), 1);
  EXPECT_FALSE(LoginRetention().IsFinish()) << "waiting for good";
}

TEST_F(RetentionEventTest, DeleteStartsOverWithANewFirstStart) {
  StartAt(0);
  StartAt(8 * kHour);
  ASSERT_TRUE(LoginRetention().IsFinish());
  // Removes both the stored start and the finish mark. Clearing just one would leave either the
  // old window or the block on sending.
  LoginRetention().Delete();
  EXPECT_FALSE(store::Prefs::HasKey(kFirstKey));
  EXPECT_FALSE(store::Prefs::HasKey(kFinishKey));
  StartAt(24 * kHour);
  EXPECT_EQ(store::Prefs::GetString(kFirstKey), "2026-03-02T10:00:00+09:00");
  // Eight hours after the new first start, so the same event goes out a second time.
  StartAt(24 * kHour + 8 * kHour);
  EXPECT_EQ(Sent(), 2);
}

TEST_F(RetentionEventTest, AZoneChangeDoesNotMoveTheWindow) {
  StartAt(0, 9 * kHour);
  // Seven hours later in a zone ten hours ahead: the local clock reads eight hours on, which
  // would open a window judged on local times.
  StartAt(7 * kHour, 10 * kHour);
  EXPECT_EQ(Sent(), 0);
  // Eight hours later, the device now five hours behind UTC: the local clock reads 04:00 on the
  // first day, six hours before the first start, yet the window is open.
  StartAt(8 * kHour, -5 * kHour);
  EXPECT_EQ(Sent(), 1);
}

TEST_F(RetentionEventTest, ADaylightSavingChangeDoesNotCloseTheWindowEarly) {
  // 32 hours is exactly the closing bound, where a single hour of error in the elapsed time would
  // lose the event.
  StartAt(0, 1 * kHour);
  // 32 hours later summer time has begun: the local clock reads 33 hours on.
  StartAt(32 * kHour, 2 * kHour);
  EXPECT_EQ(Sent(), 1);
}

TEST_F(RetentionEventTest, AnUnreadableStoredStartIsLoggedAndCountsAsNone) {
  // A different format, a missing offset, a day that does not exist, plain junk and an empty
  // value. All five are treated alike.
  for (const char* stored : {"2026/03/01 10:00:00", "2026-03-01T10:00:00", "2026-02-30T10:00:00+09:00", "garbage", ""}) {
    SCOPED_TRACE(stored);
    log.Clear();
    // Also clears what the previous round stored as its first start, so each text is judged from
    // the same beginning.
    store::Prefs::DeleteAll();
    store::Prefs::SetString(kFirstKey, stored);
    EXPECT_EQ(LoginRetention().FirstTime(), RetentionInstant::Earliest());
    // Eight hours after 10:00 would be inside the window had the stored text been read. Instead
    // this start becomes the first one, stored as 18:00, and nothing is sent.
    StartAt(8 * kHour);
    EXPECT_TRUE(log.Contains("ContinuousMeasurement: the stored first start \"" + std::string(stored) + "\""));
    EXPECT_EQ(Sent(), 0);
    EXPECT_EQ(store::Prefs::GetString(kFirstKey), "2026-03-01T18:00:00+09:00") << "now is the first start";
  }
  // Eight hours after the replacement start left by the last round, so the measurement works
  // normally again.
  StartAt(16 * kHour);
  EXPECT_EQ(Sent(), 1);
}

TEST_F(RetentionEventTest, WithoutTheAnalyticsSdkTheEventIsNotCountedAsSent) {
  StartAt(0);
  sdk::SdkServices::ShutdownAll();
  StartAt(8 * kHour);
  // The finish mark depends on the event having been handed over. If it were set regardless, the
  // start at 9 hours could not send it once the SDK is back.
  EXPECT_FALSE(LoginRetention().IsFinish());
  EXPECT_TRUE(log.Contains("no analytics SDK is installed"));
  sdk::SdkServices::Install(sdk::Sdks{nullptr, analytics, nullptr, nullptr});
  StartAt(9 * kHour);
  EXPECT_EQ(Sent(), 1);
}

TEST_F(RetentionEventTest, TheEventIsAPlainCustomEvent) {
  StartAt(0);
  StartAt(8 * kHour);
  const auto records = analytics->records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, sdk::AnalyticsRecord::Kind::Event);
  EXPECT_EQ(records[0].name, "Login_8_24");
  EXPECT_TRUE(records[0].parameters.empty());
}

TEST_F(RetentionEventTest, WritesAreSavedAtOnce) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("chess-retention-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  store::Prefs::Open(dir / "prefs.dat");
  StartAt(0);
  StartAt(8 * kHour);
  // Opened again with no explicit save or close by the test, so values that had not reached the
  // file would be missing.
  store::Prefs::Open(dir / "prefs.dat");  // the next run reads the file
  EXPECT_EQ(store::Prefs::GetString(kFirstKey), "2026-03-01T10:00:00+09:00");
  EXPECT_EQ(store::Prefs::GetInt(kFinishKey), 1);
  store::Prefs::Close();
  std::filesystem::remove_all(dir);
}

// The argument types choose the unit: the integers 8 and 24 are hours and become 28800 and 86400
// seconds, while 90.0 and 30.0 are already seconds. Writing 90 and 30 there would change the
// meaning. The event name doubles as the save key unless a fourth argument gives another.
TEST(ContinuousMeasurement, HoursAndSecondsAndTheSaveKey) {
  ContinuousMeasurement hours(8, 24, "Login_8_24");
  EXPECT_EQ(hours.Next(), 8 * 3600.0);
  EXPECT_EQ(hours.Period(), 24 * 3600.0);
  EXPECT_EQ(hours.SaveKey(), "Login_8_24");
  ContinuousMeasurement seconds(90.0, 30.0, "Quick", std::string("Custom"));
  EXPECT_EQ(seconds.Next(), 90.0);
  EXPECT_EQ(seconds.SaveKey(), "Custom");
  // Both bounds belong to the range, which is what makes exactly 8 and exactly 32 hours count in
  // the window tests.
  EXPECT_TRUE(ContinuousMeasurement::IsBetween(1, 1, 2));
  EXPECT_TRUE(ContinuousMeasurement::IsBetween(2, 1, 2));
  EXPECT_FALSE(ContinuousMeasurement::IsBetween(2.5, 1, 2));
}

// An empty utcSeconds means that the text must be refused.
struct InstantCase {
  const char* name;
  std::string text;
  std::optional<std::int64_t> utcSeconds;
};

class RetentionInstantText : public ::testing::TestWithParam<InstantCase> {};

TEST_P(RetentionInstantText, ReadsOnlyADateAndTimeWithItsOffset) {
  auto read = RetentionInstant::Parse(GetParam().text);
  EXPECT_EQ(read ? std::optional<std::int64_t>(read->utcSeconds) : std::nullopt, GetParam().utcSeconds);
  // Texts ending in Z are left out because the offset is written in digits, so UTC comes back as
  // +00:00 and would not match its source.
  if (read && GetParam().text.back() != 'Z') {
    EXPECT_EQ(read->ToText(), GetParam().text) << "reads back the same";
  }
}

// The first three texts name one instant in different zones: 21:30 on 28 February at -03:30 is
// 01:00 UTC on 1 March, as is 10:00 at +09:00. The refused ones each break a single rule of the
// format or the calendar.
INSTANTIATE_TEST_SUITE_P(
    Texts, RetentionInstantText,
    ::testing::Values(InstantCase{"EastOfUtc", "2026-03-01T10:00:00+09:00", 1772326800},
                      InstantCase{"Utc", "2026-03-01T01:00:00Z", 1772326800},
                      InstantCase{"WestOfUtcByHalfHours", "2026-02-28T21:30:00-03:30", 1772326800},
                      InstantCase{"LeapDay", "2028-02-29T00:00:00+00:00", 1835395200},
                      InstantCase{"NoOffset", "2026-03-01T10:00:00", std::nullopt},
                      InstantCase{"NoSuchDay", "2026-04-31T10:00:00+09:00", std::nullopt},
                      InstantCase{"HourOutOfRange", "2026-03-01T24:00:00+09:00", std::nullopt},
                      InstantCase{"OffsetWithoutColon", "2026-03-01T10:00:00+0900", std::nullopt},
                      InstantCase{"TrailingText", "2026-03-01T10:00:00+09:00x", std::nullopt},
                      InstantCase{"SignedYear", "-026-03-01T10:00:00+09:00", std::nullopt}),
    [](const ::testing::TestParamInfo<InstantCase>& info) { return std::string(info.param.name); });

TEST(RetentionInstantNow, TakesTheClocksZone) {
  // The fields are local time at the given offset, so noon stays noon in the text and is not
  // converted to UTC.
  LocalDateTime::SetFixedClock({2026, 7, 1, 12, 0, 0}, -4 * 3600);
  EXPECT_EQ(RetentionInstant::Now().ToText(), "2026-07-01T12:00:00-04:00");
  LocalDateTime::SetClockSource(nullptr);
  EXPECT_EQ(RetentionInstant::Earliest().ToText(), "0001-01-01T00:00:00+00:00");
}

}  // namespace
