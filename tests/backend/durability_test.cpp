#include <atomic>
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

// Many clients at once from several threads: every request answers and every row lands.
TEST_F(DurabilityTest, ConcurrentRequestsAllAnswerAndNothingIsLost) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 10;
  std::string shared = RegisterUser();
  std::atomic<int> ok{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        std::string id = RegisterUser();
        bool good = !id.empty() && Post("History", "InsertKifu", KifuForm(shared)).Ok() &&
                    Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}}).Ok();
        if (good) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), kThreads * kPerThread);
  EXPECT_EQ(GetStore().Count("users"), kThreads * kPerThread + 1);
  EXPECT_EQ(GetStore().Count("hst_kifu"), kThreads * kPerThread);
}

}  // namespace
}  // namespace backend_test
