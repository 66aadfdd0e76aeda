/*
 * Checks the logging front end against a capture of the platform log: silent with the switch off,
 * passing messages on with it on. The switch is static and outlives a test, so the tests set it
 * themselves and the fixture puts it back. Its first read can happen once per process, which is
 * why that part runs in child processes.
 */
#include "frame/debug.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "tests/support/harness.h"
#include "tests/support/log_capture.h"

namespace {

class DebugTest : public ::testing::Test {
 protected:
  // Left on, the switch would make later tests in the same process log.
  void TearDown() override { Debug::SetIsDebugBuild(false); }
  test_support::Harness h;
  test_support::LogCapture log;
};

TEST_F(DebugTest, ReleaseBuildWritesNothing) {
  Debug::SetIsDebugBuild(false);
  Debug::Log("start-up step");
  Debug::LogWarning("odd");
  Debug::LogError("AdManager failed");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(DebugTest, DevelopmentBuildPassesEachKindToThePlatformLog) {
  Debug::SetIsDebugBuild(true);
  auto* go = engine::GameObject::Create("Room");
  Debug::Log("JoinSuccess");
  Debug::LogWarning(std::string("careful"), go);
  Debug::LogError(42);
  Debug::Log(true);
  // A null string is logged as text instead of being read through.
  const char* absent = nullptr;
  Debug::Log(absent);
  auto e = log.entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].level, engine::LogLevel::Info);
  EXPECT_EQ(e[0].text, "JoinSuccess");
  EXPECT_EQ(e[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(e[1].context, "Room");
  EXPECT_EQ(e[2].level, engine::LogLevel::Error);
  EXPECT_EQ(e[2].text, "42");
  EXPECT_EQ(e[3].text, "True");
  EXPECT_EQ(e[4].text, "Null");
}

TEST_F(DebugTest, ExceptionsAssertsAndDrawingWriteNothingEvenInADevelopmentBuild) {
  Debug::SetIsDebugBuild(true);
  Debug::LogException(std::runtime_error("boom"));
  // Neither this nor Break may stop the program; the test has to get past both.
  Debug::Assert(false);
  Debug::DrawRay(engine::Vector3::zero(), engine::Vector3::forward() * 10, engine::Color::red());
  Debug::DrawLine(engine::Vector3::zero(), engine::Vector3::one());
  Debug::Break();
  EXPECT_TRUE(log.entries().empty());
}

// The switch is read from the platform once, on first use, so this runs in a fresh process.
TEST(DebugSwitchTest, FirstUseTakesThePlatformsDevelopmentFlag) {
  // The threadsafe style runs the test binary anew for the child, so the switch has not been read
  // there yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The platform flag goes off after the first read, and the child exits with 0 if Debug still
  // answers true, which shows that the value was kept.
  EXPECT_EXIT(
      {
        test_support::Harness h;
        engine::Application::SetIsDebugBuild(true);
        const bool first = Debug::isDebugBuild();
        engine::Application::SetIsDebugBuild(false);
        std::exit(first && Debug::isDebugBuild() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        test_support::Harness h;
        engine::Application::SetIsDebugBuild(false);
        std::exit(Debug::isDebugBuild() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
