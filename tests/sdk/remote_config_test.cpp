/*
 * Checks how RemoteConfig moves from defaults to server values. SetServerValues and
 * LoadServerValues only stage what a fetch would bring; GetLong shows it after a fetch has
 * succeeded. ScriptFetch sets the outcome and delay, and the fixture's Fetch starts the request,
 * winds the fake clock and runs the callbacks that are due, so no test waits in real time.
 */
#include "platform/sdk/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/fifo_watchdog.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using sdk::RemoteConfig;
constexpr const char* kKey = "chess_show_app_open_ad";

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() : config(RemoteConfig::Options{&clock, sdk::Delivery::Inline}) {}
  // The answer of this fetch so far; a delayed answer lands in `fetched` after this returns.
  std::optional<bool> Fetch(double wind = 0) {
    // Cleared so that an earlier answer cannot pass for this one: after the failed fetch below, a
    // stale false would hide that the next has not answered yet.
    fetched.reset();
    config.FetchAndActivate([this](bool ok) { fetched = ok; });
    clock.Advance(wind);
    config.callbacks().RunDue();
    return fetched;
  }
  // config receives this clock's address in the constructor, so the clock must be declared first,
  // to be built before it and destroyed after it.
  engine::FakeClock clock;
  std::optional<bool> fetched;
  RemoteConfig config;
};

TEST_F(RemoteConfigTest, ValuesBecomeActiveOnlyOnASuccessfulFetch) {
  EXPECT_EQ(config.GetLong(kKey), 0);  // nothing known at all
  config.SetDefaults({{kKey, 10}});
  config.SetServerValues({{kKey, 100}});
  EXPECT_EQ(config.GetLong(kKey), 10);

  config.ScriptFetch(RemoteConfig::FetchOutcome::Failure);
  EXPECT_EQ(Fetch(), false);
  EXPECT_EQ(config.GetLong(kKey), 10);
  EXPECT_FALSE(config.activated());

  config.ScriptFetch(RemoteConfig::FetchOutcome::Success, 0.05);
  // 0.04 of the 0.05 delay has passed. The remaining 0.01 is wound by hand, because calling Fetch
  // again would start a second request.
  EXPECT_EQ(Fetch(0.04), std::nullopt);
  clock.Advance(0.01);
  config.callbacks().RunDue();
  EXPECT_EQ(config.GetLong(kKey), 100);
  EXPECT_TRUE(config.activated());
}

TEST_F(RemoteConfigTest, AFetchScriptedNeverToAnswerNeverDoes) {
  config.ScriptFetch(RemoteConfig::FetchOutcome::NeverAnswers);
  EXPECT_EQ(Fetch(3600), std::nullopt);
  // Nothing is left queued either, so the silence is not just a longer delay.
  EXPECT_EQ(config.callbacks().Pending(), 0);
}

TEST_F(RemoteConfigTest, ReadsServerValuesFromAFileAndSkipsBadLines) {
  test_support::TempDir dir("sdk-remote-config");
  fs::path file = dir / "remote_config.txt";
  {
    std::ofstream out(file);
    out << "# what a fetch brings\n"
        << kKey << " = 40\n"
        << "broken line\n"
        << "other = 12x\n"
        << "big = -9000000000  # a comment\n";
  }
  test_support::LogCapture logs;
  EXPECT_TRUE(config.LoadServerValues(file));
  // Removed before the fetch: the values must have been taken in when the file was loaded.
  fs::remove(file);
  // "broken line" has no equals sign and "12x" is not a whole integer. The comment line and the
  // trailing comment are not counted.
  EXPECT_EQ(logs.Count("not \"key = integer\", skipped"), 2);
  EXPECT_EQ(Fetch(), true);
  EXPECT_EQ(config.GetLong(kKey), 40);
  // Too large for 32 bits, so this fails if the value is narrowed on the way.
  EXPECT_EQ(config.GetLong("big"), -9000000000LL);
  EXPECT_EQ(config.GetLong("other"), 0);
  EXPECT_FALSE(config.LoadServerValues(file));  // gone: nothing changes
  EXPECT_EQ(config.GetLong(kKey), 40);
}

TEST_F(RemoteConfigTest, ANamedPipeInTheFilesPlaceIsNotWaitedFor) {
  const fs::path file = fs::temp_directory_path() / ("sdk_remote_config_pipe_" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run may bear this name.
  fs::remove_all(file);
  test_support::MakeFifo(file / "remote_config.txt");
  test_support::LogCapture logs;
  // Starts as true so that the false expected below can only come from the call.
  bool loaded = true;
  test_support::RunWithoutBlockingOn({file / "remote_config.txt"},
                                     [&] { loaded = config.LoadServerValues(file / "remote_config.txt"); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(logs.Count("cannot read"), 1);
  fs::remove_all(file);
}

}  // namespace
