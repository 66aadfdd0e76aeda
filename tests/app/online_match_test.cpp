// Two games on this machine play a whole online match through the real back-end and hub: each
// with its own store and data folder, driven by the developer entries, as two players would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/server_process.h"

#if defined(CHESS_GAME_EXE) && defined(CHESS_BACKEND_EXE) && defined(CHESS_HUB_EXE)

namespace app_test {
namespace {

// Scholar's mate: white mates on f7 with its fourth move.
constexpr const char* kScholarsMate = "e2e4,e7e5,d1h5,b8c6,f1c4,g8f6,h5f7";
// A pawn runs to a8, becomes a queen on the far side's promotion window and mates on c8.
constexpr const char* kPromotionMate = "e2e4,d7d5,e4d5,c7c6,d5c6,d8d6,c6b7,b8d7,b7a8q,a7a6,a8c8";
// A bound for a game that never gets to its end; a finished match quits well before it.
constexpr const char* kFrameCap = "7200";

class OnlineMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(CHESS_GAME_EXE)) GTEST_SKIP() << "the game is not built in this build";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "two whole games kept to real time are too slow under the thread sanitizer";
#endif
    dir_ = std::filesystem::temp_directory_path() /
           ("online-match-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    backend_ = std::make_unique<test_support::ServerProcess>(
        CHESS_BACKEND_EXE, std::vector<std::string>{"--port", "0", "--db", (dir_ / "backend.sqlite3").string()});
    hub_ = std::make_unique<test_support::ServerProcess>(CHESS_HUB_EXE, std::vector<std::string>{"--port", "0"});
    ASSERT_GT(backend_->Port(), 0);
    ASSERT_GT(hub_->Port(), 0);
  }
  void TearDown() override {
    hub_.reset();
    backend_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<GameProcess> StartGame(const std::string& player, const std::string& online,
                                         const std::string& moves) {
    const std::filesystem::path home = dir_ / player;
    return std::make_unique<GameProcess>(
        CHESS_GAME_EXE, home,
        std::vector<std::string>{"--headless", "--frames", kFrameCap, "--store", (home / "prefs.dat").string(),
                                 "--backend", "http://127.0.0.1:" + std::to_string(backend_->Port()), "--hub",
                                 "127.0.0.1:" + std::to_string(hub_->Port()), "--online", online, "--moves",
                                 moves});
  }

  // Both games end with white's checkmate; one of them played white, the other black.
  void ExpectWhiteMates(GameProcess& a, GameProcess& b) {
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    const std::string logs[] = {a.Log(), b.Log()};
    int whites = 0;
    for (const std::string& log : logs) {
      EXPECT_NE(log.find("Developer play: game over: Checkmate, white won"), std::string::npos) << log;
      EXPECT_EQ(log.find("the list stops"), std::string::npos) << log;
      if (log.find("(this player is white)") != std::string::npos) ++whites;
    }
    EXPECT_EQ(whites, 1);
  }

  std::filesystem::path dir_;
  std::unique_ptr<test_support::ServerProcess> backend_, hub_;
};

TEST_F(OnlineMatchTest, AFriendRoomMatchEndsInWhitesCheckmateForBothPlayers) {
  auto host = StartGame("alice", "create:ABC123", kScholarsMate);
  // As between two friends, the code is passed on once its room exists.
  ASSERT_TRUE(host->WaitForLog("JoinSuccess")) << host->Log();
  auto guest = StartGame("bob", "join:ABC123", kScholarsMate);
  ExpectWhiteMates(*host, *guest);
}

TEST_F(OnlineMatchTest, ARandomMatchPairsTheTwoGamesAndAPromotionReachesTheOtherSide) {
  auto a = StartGame("alice", "random", kPromotionMate);
  auto b = StartGame("bob", "random", kPromotionMate);
  ExpectWhiteMates(*a, *b);
  EXPECT_NE((a->Log() + b->Log()).find("Developer play: promoted to Queen"), std::string::npos);
}

}  // namespace
}  // namespace app_test

#endif
