/*
 * Exercises sdk::Analytics along two paths that must agree: the records it holds in memory and the
 * JSON lines it appends to recordFile. Options are filled in first, then calls such as LogEvent
 * and SetUserId are made and both sides are compared, the file being read back through Lines. The
 * user id is real in memory but masked on disk. Scripted dependency answers run on a fake clock,
 * and write failures are counted through a LogCapture created before the first event.
 */
#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fifo_watchdog.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using sdk::Analytics;
using sdk::DependencyStatus;

struct TempDir {
  test_support::TempDir dir{"sdk-analytics"};
  // Members are initialised in declaration order, so dir has to stay above path, which is built
  // from it.
  fs::path path = dir.path();
};

std::vector<std::string> Lines(const fs::path& file) {
  // A file that cannot be opened gives no lines, so the size checks in the callers fail before any
  // index is used.
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct CheckCase {
  const char* name;
  // No value means that the check never answers.
  std::optional<DependencyStatus> scripted;
};

class DependencyCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DependencyCheck, AnswersAsScriptedAfterItsDelayOrNever) {
  engine::FakeClock clock;
  Analytics::Options o;
  o.clock = &clock;
  // With inline delivery and a fake clock the test drives the answer itself through RunDue, so the
  // plain optional below needs no locking.
  o.delivery = sdk::Delivery::Inline;
  Analytics a(o);
  a.ScriptDependencyCheck(GetParam().scripted, 0.05);
  std::optional<DependencyStatus> got;
  a.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
  a.callbacks().RunDue();
  EXPECT_FALSE(got);  // not before its delay
  clock.Advance(0.05);
  a.callbacks().RunDue();
  // An hour more gives a late answer its chance: for NeverAnswers, got must still be empty and so
  // equal the scripted nullopt.
  clock.Advance(3600);
  a.callbacks().RunDue();
  EXPECT_EQ(got, GetParam().scripted);
}

INSTANTIATE_TEST_SUITE_P(Analytics, DependencyCheck,
                         ::testing::Values(CheckCase{"Available", DependencyStatus::Available},
                                           CheckCase{"Unavailable", DependencyStatus::UnavailableMissing},
                                           CheckCase{"NeverAnswers", std::nullopt}),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(Analytics, AnswersOnItsOwnThreadByDefault) {
  Analytics a;
  // Written on the callback's thread and read on this one, hence atomic. WaitIdle has to come
  // before the read, or the flag could still be false simply because the callback had not run.
  std::atomic<bool> offCaller{false};
  auto caller = std::this_thread::get_id();
  a.CheckAndFixDependencies([&](DependencyStatus) { offCaller = std::this_thread::get_id() != caller; });
  ASSERT_TRUE(a.callbacks().WaitIdle());
  EXPECT_TRUE(offCaller);
  a.Shutdown();
}

TEST(Analytics, RecordsInMemoryAndAppendsJsonLinesWithTheUserIdMasked) {
  TempDir dir;
  fs::path file = dir.path / "sub" / "analytics.jsonl";
  Analytics::Options o;
  o.recordFile = file;
  {
    // The scope ends this first run before the second one opens the same file. The "sub" folder
    // does not exist yet, so the object has to make it.
    Analytics a(o);
    a.SetAnalyticsCollectionEnabled(true);
    a.SetUserProperty(sdk::kUserPropertySignUpMethod, "Google");
    a.SetUserId("user-0123456789abcdef");
    a.LogEvent(sdk::kEventLogin);
    a.LogEvent("Login_8_24", {{"say", "a \"quoted\"\nline"}});
    // Names are matched whole: "Login_8_24" does not add to the count of "login".
    EXPECT_EQ(a.EventCount("login"), 1);
    auto r = a.records();
    // The switch, the property and the id are records too: 3 + 2 events = 5, with the id at index
    // 2.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2].value, "user-0123456789abcdef");  // tests see the real id
  }
  {
    Analytics again(o);  // a second run appends
    again.LogEvent("login");
  }
  auto lines = Lines(file);
  // Five lines from the first run and one from the second. The line break inside the "say"
  // parameter must be escaped, or its record would spread over two lines and the count would be 7.
  ASSERT_EQ(lines.size(), 6u);
  std::string all;
  for (const auto& l : lines) {
    EXPECT_EQ(l.front(), '{');
    EXPECT_EQ(l.back(), '}');
    all += l + "\n";
  }
  EXPECT_EQ(all.find("0123456789abcdef"), std::string::npos);
  EXPECT_NE(lines[2].find("\"kind\":\"user_id\",\"value\":\"****cdef\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"name\":\"sign_up_method\",\"value\":\"Google\""), std::string::npos);
  EXPECT_NE(lines[4].find("\"param.say\":\"a \\\"quoted\\\"\\nline\""), std::string::npos);
}

TEST(Analytics, EventsWhileCollectionIsOffStayOutOfTheFile) {
  TempDir dir;
  Analytics::Options o;
  o.recordFile = dir.path / "a.jsonl";
  o.maskUserId = [](const std::string&) { return std::string("hidden"); };
  Analytics a(o);
  a.SetAnalyticsCollectionEnabled(false);
  a.LogEvent("login");
  a.SetUserId("someone");
  EXPECT_EQ(a.EventCount("login"), 0);
  // Index 1 is the event, after the switch at 0: it is kept in memory but marked as not collected.
  EXPECT_FALSE(a.records()[1].collected);
  auto lines = Lines(o.recordFile);
  ASSERT_EQ(lines.size(), 2u);  // the switch and the id, not the event
  EXPECT_NE(lines[1].find("\"value\":\"hidden\""), std::string::npos);
}

TEST(Analytics, AnUnwritableFileIsReportedOnceAndMemoryKeepsEverything) {
  TempDir dir;
  fs::create_directories(dir.path / "taken");
  Analytics::Options o;
  o.recordFile = dir.path / "taken";  // a folder where the file should be
  test_support::LogCapture logs;
  Analytics a(o);
  a.LogEvent("one");
  a.LogEvent("two");
  // Both events fail to reach the file, yet the failure is logged for the first alone.
  EXPECT_EQ(logs.Count("analytics sdk: cannot write"), 1);
  EXPECT_EQ(a.records().size(), 2u);
}

TEST(MaskId, ShowsOnlyTheLastFourCharacters) {
  EXPECT_EQ(sdk::MaskId(""), "");
  // Four characters or fewer must not be shown whole, so "abcd" gives stars alone. The stars do
  // not follow the length: the 21-character id above also gets four, as "****cdef".
  EXPECT_EQ(sdk::MaskId("abcd"), "****");
  EXPECT_EQ(sdk::MaskId("abcdefgh"), "****efgh");
}

TEST(Analytics, ANamedPipeInTheFilesPlaceIsNotWrittenTo) {
  TempDir dir;
  Analytics::Options o;
  o.recordFile = dir.path / "analytics.jsonl";
  test_support::MakeFifo(o.recordFile);
  // A reader on the pipe: a plain open for writing would then succeed and feed it.
  int reader = ::open(o.recordFile.c_str(), O_RDONLY | O_NONBLOCK);
  // Opening a pipe for reading with O_NONBLOCK succeeds even without a writer, so a negative value
  // means the setup itself failed.
  ASSERT_GE(reader, 0);
  test_support::LogCapture logs;
  Analytics a(o);
  test_support::RunWithoutBlockingOn({o.recordFile}, [&] { a.LogEvent("one"); });
  ::close(reader);
  // With the reader closed, a plain open for writing would now wait for a new one, so this covers
  // the blocking case where the first event covered the feeding one.
  test_support::RunWithoutBlockingOn({o.recordFile}, [&] { a.LogEvent("two"); });
  EXPECT_EQ(logs.Count("analytics sdk: cannot write"), 1);
  EXPECT_EQ(a.records().size(), 2u);
}

}  // namespace
