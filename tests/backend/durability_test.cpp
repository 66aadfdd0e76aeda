#include <atomic>
#include <latch>
#include <thread>

#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

class DurabilityTest : public BackendTest {};

TEST_F(DurabilityTest, UsersAndReportsSurviveARestartAndSeedingIsNotRepeated) {
  std::string id = RegisterUser();
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id)).Ok());
  int64_t settings = GetStore().Count("general");
  int64_t ads = GetStore().Count("ad");

  RestartServer();

  Reply login = Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}});
  EXPECT_TRUE(login.Ok());
  EXPECT_EQ(GetStore().Count("hst_kifu"), 1);
  EXPECT_EQ(GetStore().Count("general"), settings);
  EXPECT_EQ(GetStore().Count("ad"), ads);
}

// Many clients at once, released together: every request answers and every row lands.
TEST_F(DurabilityTest, ConcurrentRequestsAllAnswerAndNothingIsLost) {
  constexpr int kClients = 64;
  std::string shared = RegisterUser();
  std::atomic<int> ok{0};
  std::latch start(kClients);
  std::vector<std::thread> threads;
  for (int t = 0; t < kClients; ++t) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      std::string id = RegisterUser();
      bool good = !id.empty() && Post("History", "InsertKifu", KifuForm(shared)).Ok() &&
                  Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}}).Ok();
      if (good) ++ok;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), kClients);
  EXPECT_EQ(GetStore().Count("users"), kClients + 1);
  EXPECT_EQ(GetStore().Count("hst_kifu"), kClients);
}

}  // namespace
}  // namespace backend_test
