// chess-backend --import: a SQLite database moved whole into an empty PostgreSQL one.
#ifdef CHESS_BACKEND_EXE

#include "services/backend/store_tables.h"
#include "tests/backend/backend_fixture.h"
#include "tests/backend/run_backend.h"

namespace backend_test {
namespace {

Outcome RunBackend(const std::string& args) { return backend_test::RunBackend(CHESS_BACKEND_EXE, args); }

using Rows = std::vector<std::vector<std::optional<std::string>>>;

Rows SqliteRows(const std::string& path, const std::string& sql) {
  backend::Database db(path);
  auto rows = db.Prepare(sql);
  Rows out;
  while (rows.Step()) {
    auto& row = out.emplace_back();
    for (int i = 0; i < rows.Columns(); ++i) row.push_back(rows.Text(i));
  }
  return out;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto server = PostgresServer();
    if (!server) GTEST_SKIP() << kPostgresSkipped;
    pg_.emplace(*server);
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-import-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    pg_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A SQLite database a back-end has served for a while: players, every kind of report, an
  // operator's edit of a setting.
  std::string MakeSqlite() {
    std::string path = (dir_ / "backend.sqlite3").string();
    auto store = backend::OpenStore(path, SeedPath());
    std::string a = *store->Register({"English", "1.0", "Pixel"}).user->generateId;
    std::string b = *store->Register({"Japanese", "1.1", "SO-41"}).user->generateId;
    store->InsertKifu({.generateId = a, .kifu = "Pe2_Pe4", .count50 = "0", .result = 1, .playTime = 90});
    store->InsertNetPlay({a, b, 1});
    store->InsertKnightTour({.generateId = b, .stageNo = 12, .totalMove = 3});
    store->InsertFeedback({b, 2, "it's great", "1.1"});
    store->InsertReferrer({a, "utm_source=ads", 100, 200});
    store->InsertAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
    store->InsertHouseAdEvent({1, "click", a});
    store->InsertHouseAdEvent({2, "impression", ""});
    backend::AnalyticsHit hit;
    hit.fields = {{"v", "1"}, {"t", "appview"}, {"tid", "UA-1"}, {"cid", "c"}, {"cd", "Title"}};
    hit.query = "v=1&t=appview&tid=UA-1&cid=c&cd=Title";
    store->InsertAnalyticsHit(hit);
    backend::Database(path).ExecScript("UPDATE general SET int1 = 7 WHERE id = 2; DELETE FROM ad WHERE spot = 5;");
    users_ = {a, b};
    return path;
  }

  std::optional<PgTestDatabase> pg_;
  std::filesystem::path dir_;
  std::vector<std::string> users_;
};

TEST_F(ImportTest, EveryTableIsCopiedWithItsIdsAndTheCountsAreTold) {
  std::string file = MakeSqlite();
  // A database a back-end was already started on holds seeded settings only: the file's replace them.
  backend::OpenStore(pg_->Address(), SeedPath());
  Outcome run = RunBackend("--db '" + pg_->Address() + "' --import '" + file + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* line : {"users: 2 rows", "hst_kifu: 1 rows", "hst_net_play: 1 rows", "general: 5 rows",
                           "ad: 4 rows", "house_ads: 8 rows", "house_ad_events: 2 rows", "analytics_hits: 1 rows",
                           "advertising_ids: 1 rows", "imported 31 rows"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  for (const backend::StoredTable& table : backend::kStoredTables) {
    std::string sql = std::string("SELECT ") + table.columns + " FROM " + table.name + " ORDER BY id";
    EXPECT_EQ(pg_->Query(sql), SqliteRows(file, sql)) << table.name;
  }

  // Served from PostgreSQL now: the operator's edit stays (no second seed), the players log in,
  // and new rows draw ids after the copied ones.
  auto store = backend::OpenStore(pg_->Address(), SeedPath());
  EXPECT_EQ(store->GeneralRows()[1]->int1, 7);
  EXPECT_EQ(store->Count("ad"), 4);
  auto login = store->Login(users_[0], "1.2", "Pixel");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->loginBonus, 0);
  EXPECT_TRUE(store->Register({"English", "1.0", "m"}).user);
  EXPECT_TRUE(store->InsertKifu({.generateId = users_[1], .kifu = "Pe2_Pe4", .count50 = "0"}));
  EXPECT_EQ(store->Count("users"), 3);
}

TEST_F(ImportTest, ADatabaseThatHoldsPlayersOrAMissingFileIsRefusedAndNothingChanges) {
  std::string file = MakeSqlite();
  auto store = backend::OpenStore(pg_->Address(), SeedPath());
  store->Register({"English", "1.0", "m"});
  Outcome run = RunBackend("--db '" + pg_->Address() + "' --import '" + file + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("already holds 1 users; nothing imported"), std::string::npos) << run.output;
  EXPECT_EQ(store->Count("users"), 1);
  EXPECT_EQ(store->Count("hst_kifu"), 0);

  Outcome missing = RunBackend("--db '" + pg_->Address() + "' --import '" + (dir_ / "none.sqlite3").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("no SQLite database at"), std::string::npos) << missing.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.sqlite3"));

  Outcome notPostgres = RunBackend("--db '" + (dir_ / "other.sqlite3").string() + "' --import '" + file + "'");
  EXPECT_EQ(notPostgres.status, 2);
  EXPECT_NE(notPostgres.output.find("--import needs --db naming a PostgreSQL database"), std::string::npos);
}

}  // namespace
}  // namespace backend_test

#endif
