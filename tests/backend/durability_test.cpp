/*
 * Checks that what the back-end has accepted stays in its database through a restart, a failing
 * write, a burst of clients and a deletion racing with reports. Requests go over HTTP to a running
 * server, while row counts are read directly from its store. The concurrent tests release their
 * threads together through a latch and join them before counting, so the totals are final.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "services/backend/database.h"
#include "tests/backend/backend_fixture.h"

namespace backend_test {
namespace {

class DurabilityTest : public BackendEngineTest {};

TEST_P(DurabilityTest, UsersAndReportsSurviveARestartAndSeedingIsNotRepeated) {
  std::string id = RegisterUser();
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id)).Ok());
  // Counts taken before the restart serve as the baseline, so the test need not know what the seed
  // holds; seeding twice would show as a difference.
  int64_t settings = GetStore().Count("general");
  int64_t ads = GetStore().Count("ad");

  RestartServer();

  Reply login = Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}});
  EXPECT_TRUE(login.Ok());
  EXPECT_EQ(GetStore().Count("hst_kifu"), 1);
  EXPECT_EQ(GetStore().Count("general"), settings);
  EXPECT_EQ(GetStore().Count("ad"), ads);
}

// With the disk full, a login's own write fails; the player still gets in, and the day's bonus
// waits for a login that can record it.
TEST_P(DurabilityTest, LoginAnswersWhenItsBookkeepingCannotBeWritten) {
  std::string id = RegisterUser();
  Fields login = {{"generateId", id}, {"appVer", "2.0"}, {"model", "m"}};
  // An old date makes a bonus due, so the 0 below comes from the failed write and not from a bonus
  // already granted today.
  Exec("UPDATE users SET bonus_date = '2000-01-01'");
  // Only updates of users fail; reads still work, which is what lets the login answer. PostgreSQL
  // needs a trigger function where SQLite takes the statement inline.
  if (engine() == Engine::Sqlite) {
    Exec("CREATE TRIGGER disk_full BEFORE UPDATE ON users BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END");
  } else {
    Exec("CREATE FUNCTION disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " RAISE EXCEPTION 'could not extend file: disk is full' USING ERRCODE = 'disk_full'; END $$");
    Exec("CREATE TRIGGER disk_full BEFORE UPDATE ON users FOR EACH ROW EXECUTE FUNCTION disk_full()");
  }
  Reply reply = Post("User", "Login", login);
  ASSERT_TRUE(reply.Ok()) << reply.status << " " << reply.Error().value_or("");
  auto user = reply.As<Tarvo::UserJson>();
  EXPECT_EQ(user.user->generateId, id);
  EXPECT_FALSE(user.user->publicId.value_or("").empty());
  EXPECT_EQ(user.loginBonus, 0);
  // Both triggers' messages contain this fragment, so one wait serves either engine.
  auto lines = LogLinesOnceContaining("disk is full");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("login answered without its bookkeeping") != std::string::npos;
  }));
  // An unknown id is still unknown.
  EXPECT_EQ(Post("User", "Login", {{"generateId", std::string(32, '0')}, {"appVer", "1"}, {"model", "m"}}).Error(),
            "unknown user");

  // PostgreSQL trigger names belong to a table and need the ON clause, which SQLite does not
  // accept.
  Exec(engine() == Engine::Sqlite ? "DROP TRIGGER disk_full" : "DROP TRIGGER disk_full ON users");
  // The failed attempt did not use up the bonus: the first recorded login gets it, the next one
  // does not.
  EXPECT_EQ(Post("User", "Login", login).As<Tarvo::UserJson>().loginBonus, 1);
  EXPECT_EQ(Post("User", "Login", login).As<Tarvo::UserJson>().loginBonus, 0);
}

// Many clients at once, released together: every request answers and every row lands.
TEST_P(DurabilityTest, ConcurrentRequestsAllAnswerAndNothingIsLost) {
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
  // One user per client plus the shared one, 65 in all. The kifu reports all go to the shared
  // user, so those writes compete over the same player.
  EXPECT_EQ(GetStore().Count("users"), kClients + 1);
  EXPECT_EQ(GetStore().Count("hst_kifu"), kClients);
}

// Reports of a user race that user's deletion: whatever order they land in, no row of the
// deleted user remains, and every report after the deletion answers "unknown user".
TEST_P(DurabilityTest, ReportsRacingADeletionLeaveNoRowsBehind) {
  constexpr int kRounds = 40;
  constexpr int kWriters = 8;
  struct Report {
    const char* service;
    const char* action;
    Fields (*form)(const std::string&);
  };
  // The lambdas wrap forms that have a second, defaulted parameter: a default argument is not part
  // of a function's type, so those functions do not convert to this pointer directly.
  const Report reports[] = {
      {"History", "InsertKifu", [](const std::string& id) { return KifuForm(id); }},
      {"History", "InsertHstKnightTour", KnightTourForm},
      {"History", "InsertHstNetPlay", NetPlayForm},
      {"FeedBack", "Send", [](const std::string& id) { return FeedbackForm(id); }},
      {"InstallReferrer", "Register", [](const std::string& id) { return ReferrerForm(id); }},
  };
  for (int round = 0; round < kRounds; ++round) {
    std::string id = RegisterUser();
    ASSERT_FALSE(id.empty());
    std::atomic<bool> deleted{false};
    // The extra count is for the main thread, which arrives too before it deletes.
    std::latch start(kWriters + 1);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        start.arrive_and_wait();
        for (int i = 0;; ++i) {
          // Starting at w spreads the writers over the five kinds: writer 6 begins with 6 % 5 = 1,
          // the knight tour.
          const Report& r = reports[(w + i) % std::size(reports)];
          // Must be read before posting. If it is already true, the deletion had answered before
          // this report was sent, so success is an error; read afterwards, it would also blame
          // reports that merely overlapped the deletion.
          bool wasDeleted = deleted.load();
          Reply reply = Post(r.service, r.action, r.form(id));
          if (!reply.Ok()) {
            EXPECT_EQ(reply.Error().value_or(""), "unknown user");
            return;
          }
          EXPECT_FALSE(wasDeleted) << r.action << " was written after the deletion answered";
        }
      });
    }
    start.arrive_and_wait();
    // Shifts the deletion by 0, 200, 400, 600 or 800 microseconds from round to round, so it meets
    // the reports at different points.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
    ASSERT_TRUE(Post("User", "DeleteAccount", {{"generateId", id}}).Ok());
    deleted = true;
    // Writers stop only once a report is refused, and they hold references to this round's locals,
    // so they must end before the next round.
    for (auto& t : writers) t.join();
  }
  // Every round's user has been deleted by now, so a single row left by any of the 40 rounds shows
  // here.
  for (const char* table : {"hst_kifu", "hst_knight_tour", "hst_net_play", "feedback", "install_referrers"})
    EXPECT_EQ(GetStore().Count(table), 0) << table;
}

INSTANTIATE_TEST_SUITE_P(Engines, DurabilityTest, kEngines, EngineName);
// Repeats the suite on a database that defaults to repeatable read, which kEngines leaves out; the
// prefix keeps the two instantiations apart.
INSTANTIATE_TEST_SUITE_P(StricterDefault, DurabilityTest, ::testing::Values(Engine::PostgresRepeatableRead), EngineName);

}  // namespace
}  // namespace backend_test
