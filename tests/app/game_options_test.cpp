// The game's command line refuses what it cannot use with a usage error, before anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/game_process.h"

#ifdef CHESS_GAME_EXE

namespace app_test {
namespace {

using Case = std::tuple<const char*, const char*, const char*, const char*>;
// Each case holds a test name, an option, a value the game cannot use and a part of the message
// expected in its log.
class MalformedOptionTest : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedOptionTest, EndsWithAUsageError) {
  if (!std::filesystem::exists(CHESS_GAME_EXE)) GTEST_SKIP() << "the game is not built in this build";
  auto [name, option, value, message] = GetParam();
  // The process id keeps simultaneous runs apart and the case name keeps cases apart, so that name
  // must also be fit for a folder name.
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("game-options-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(home);
  // The pair under test goes last, after options that are well formed, and the single frame bounds
  // a game that accepts the value by mistake.
  GameProcess game(CHESS_GAME_EXE, home,
                   {"--headless", "--frames", "1", "--store", (home / "prefs.dat").string(), option, value});
  // Wait has to come before the log is read, since the output is complete only once the game has
  // ended.
  EXPECT_EQ(game.Wait(), 2);
  EXPECT_NE(game.Log().find(message), std::string::npos) << game.Log();
  // Refused before the store opened: nothing was written.
  EXPECT_FALSE(std::filesystem::exists(home / "prefs.dat"));
  std::filesystem::remove_all(home);
}

// The first field becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. In the last case e2e4 is well formed and only e7e9 leaves the board, so
// checking the first move alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Options, MalformedOptionTest,
    ::testing::Values(Case{"HubWithoutPort", "--hub", "127.0.0.1", "--hub needs HOST:PORT"},
                      Case{"HubPortZero", "--hub", "127.0.0.1:0", "--hub needs HOST:PORT"},
                      Case{"HubWithScheme", "--hub", "http://127.0.0.1:50051", "--hub needs HOST:PORT"},
                      Case{"HubEmpty", "--hub", "", "--hub needs HOST:PORT"},
                      Case{"OnlineUnknown", "--online", "friend", "--online needs random"},
                      Case{"OnlineEmptyCode", "--online", "join:", "--online needs random"},
                      Case{"MovesOffTheBoard", "--moves", "e2e4,e7e9", "--moves needs moves"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(std::get<0>(info.param)); });

}  // namespace
}  // namespace app_test

#endif
