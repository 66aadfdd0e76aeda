// Several chess-backend processes on one PostgreSQL database, as behind a load balancer: they
// serve the same players, a deletion through one races reports through another and still leaves
// nothing behind, and the ids they hand out never collide.
#ifdef CHESS_BACKEND_EXE

#include <atomic>
#include <latch>
#include <set>
#include <thread>

#include "tests/backend/backend_fixture.h"
#include "tests/support/server_process.h"

namespace backend_test {
namespace {

// Starts two back-end processes on one PostgreSQL database. They share no memory, so what one
// knows of the other's work has to come from the database. The tests address them by index, 0 or
// 1.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto server = PostgresServer();
    if (!server) GTEST_SKIP() << kPostgresSkipped;
    pg_.emplace(*server);
    for (int i = 0; i < 2; ++i) {
      // Port 0 lets the system pick a free port, so the two do not clash; Port() then gives the
      // one in use.
      backends_.push_back(std::make_unique<test_support::ServerProcess>(
          CHESS_BACKEND_EXE, std::vector<std::string>{"--port", "0", "--db", pg_->Address(), "--seed", SeedPath()}));
      ASSERT_GT(backends_.back()->Port(), 0) << "back-end " << i << " did not start";
    }
  }
  // The processes go first, as PostgreSQL will not drop a database while sessions are open on it.
  // This also runs after a skipped SetUp, when both members are empty.
  void TearDown() override {
    backends_.clear();
    pg_.reset();
  }

  // A client of its own for each call lets many threads post at once without a lock. Status -1
  // means that no HTTP answer came, for example after the read timeout of 20 seconds.
  Reply Post(int backend, const std::string& service, const std::string& action, const Fields& fields) {
    httplib::Client client("127.0.0.1", backends_[backend]->Port());
    client.set_read_timeout(20, 0);
    auto res = client.Post(("/Android/" + service + "/" + action).c_str(), EncodeForm(fields),
                           "application/x-www-form-urlencoded");
    if (!res) return Reply{-1, ""};
    return Reply{res->status, res->body};
  }

  Tarvo::UserJson Register(int backend) {
    Reply reply = Post(backend, "User", "Register", {{"language", "English"}, {"appVer", "1.0"}, {"model", "m"}});
    EXPECT_TRUE(reply.Ok());
    return reply.As<Tarvo::UserJson>();
  }

  Reply Login(int backend, const std::string& id) {
    return Post(backend, "User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}});
  }

  int64_t Rows(const std::string& sql) { return std::stoll(pg_->Query(sql).at(0).at(0).value_or("0")); }

  std::optional<PgTestDatabase> pg_;
  std::vector<std::unique_ptr<test_support::ServerProcess>> backends_;
};

TEST_F(SharedDatabaseTest, APlayerRegisteredThroughOneBackEndIsServedByTheOther) {
  auto user = Register(0);
  std::string id = *user.user->generateId;
  Reply login = Login(1, id);
  ASSERT_TRUE(login.Ok());
  EXPECT_EQ(login.As<Tarvo::UserJson>().user->publicId, user.user->publicId);
  // Registering counted as today's login, wherever the next one lands.
  EXPECT_EQ(login.As<Tarvo::UserJson>().loginBonus, 0);
  ASSERT_TRUE(Post(1, "History", "InsertKifu", KifuForm(id)).Ok());
  ASSERT_TRUE(Post(0, "User", "DeleteAccount", {{"generateId", id}}).Ok());
  EXPECT_EQ(Login(1, id).Error(), "unknown user");
  // Back-end 1 served this user a moment ago, so a user still remembered in its memory would show
  // up here as an accepted report.
  EXPECT_EQ(Post(1, "History", "InsertKifu", KifuForm(id)).Error(), "unknown user");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM hst_kifu"), 0);
}

// Reports through back-end 1 race the deletion through back-end 0: no row of the deleted user
// may remain, and no report may be acknowledged after the deletion was.
TEST_F(SharedDatabaseTest, ReportsThroughOneBackEndRacingADeletionThroughTheOtherLeaveNoRows) {
  constexpr int kRounds = 15;
  constexpr int kWriters = 6;
  // KifuForm has a second, defaulted parameter, which a function pointer cannot leave out, hence
  // the lambda.
  const std::vector<std::pair<std::string, Fields (*)(const std::string&)>> reports = {
      {"InsertKifu", [](const std::string& id) { return KifuForm(id); }},
      {"InsertHstKnightTour", KnightTourForm},
      {"InsertHstNetPlay", NetPlayForm},
  };
  for (int round = 0; round < kRounds; ++round) {
    std::string id = *Register(round % 2).user->generateId;
    std::atomic<bool> deleted{false};
    // Six writers and the deleting thread, seven in all, pass the latch together.
    std::latch start(kWriters + 1);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        start.arrive_and_wait();
        for (int i = 0;; ++i) {
          const auto& [action, form] = reports[(w + i) % reports.size()];
          // Read before posting: a report sent while this is false may win or lose the race, but
          // one sent after it turned true must be refused. Read after the reply, it would also
          // blame reports that were written in time.
          bool wasDeleted = deleted.load();
          Reply reply = Post(1, "History", action, form(id));
          if (!reply.Ok()) {
            EXPECT_EQ(reply.Error().value_or(""), "unknown user");
            return;
          }
          EXPECT_FALSE(wasDeleted) << action << " was written after the deletion answered";
        }
      });
    }
    start.arrive_and_wait();
    // Waits 0, 2, 4, 6 or 8 ms depending on the round, so the deletion meets the writers at
    // different points.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (round % 5)));
    ASSERT_TRUE(Post(0, "User", "DeleteAccount", {{"generateId", id}}).Ok());
    // Set only once the deletion has answered, so true means acknowledged and not merely sent.
    deleted = true;
    for (auto& t : writers) t.join();
  }
  for (const char* table : {"hst_kifu", "hst_knight_tour", "hst_net_play"})
    EXPECT_EQ(Rows(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM users"), 0);
}

TEST_F(SharedDatabaseTest, IdsHandedOutByBothBackEndsAtOnceAreAllDistinct) {
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  // The first request of the process, alone: httplib's own lazily made statics are built where
  // the thread sanitizer cannot see their guard.
  Register(0);
  // One list per thread, sized before the threads start, so each thread appends to its own and
  // needs no lock.
  std::vector<std::vector<std::pair<std::string, std::string>>> ids(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) {
        auto user = Register(t % 2);
        // A missing id becomes an empty string; two of them merge in the sets below and the sizes
        // fall short.
        ids[t].emplace_back(user.user->generateId.value_or(""), user.user->publicId.value_or(""));
        EXPECT_TRUE(Post(t % 2, "History", "InsertKifu", KifuForm(ids[t].back().first)).Ok());
      }
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> generateIds, publicIds;
  for (const auto& list : ids) {
    for (const auto& [generateId, publicId] : list) {
      generateIds.insert(generateId);
      publicIds.insert(publicId);
    }
  }
  EXPECT_EQ(generateIds.size(), size_t{kThreads * kEach});
  EXPECT_EQ(publicIds.size(), size_t{kThreads * kEach});
  // 8 threads times 25 makes 200 users, and the one registered up front makes 201. That one
  // reports no game, so hst_kifu holds 200.
  EXPECT_EQ(Rows("SELECT COUNT(DISTINCT id) FROM users"), kThreads * kEach + 1);
  EXPECT_EQ(Rows("SELECT COUNT(DISTINCT id) FROM hst_kifu"), kThreads * kEach);
}

}  // namespace
}  // namespace backend_test

#endif
