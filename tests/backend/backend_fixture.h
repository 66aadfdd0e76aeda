// A real back-end on a free loopback port with its database in a fresh temporary folder, or in a
// fresh database of the PostgreSQL test cluster for the suites that run on both engines.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/backend/database.h"
#include "services/backend/server.h"
#include "servicekit/records/records.h"
#include "tests/backend/pg_test_database.h"

namespace backend_test {

using Fields = std::vector<std::pair<std::string, std::string>>;
namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

// One HTTP answer with its body still packed. A status of -1 means that no answer came at all.
struct Reply {
  int status = 0;
  std::string body;

  template <class T>
  T As() const {
    // A nil record throws here rather than being dereferenced, so the test fails with a message.
    auto record = MessagePack::Deserialize<T>(body);
    if (!record) throw std::runtime_error("nil reply");
    return *record;
  }
  std::optional<std::string> Error() const {
    return As<Tarvo3::Mvc::Core::MessagePackObjectBase>().error;
  }
  // The status is compared first, so the body of a failed request is never unpacked. A missing
  // error and an empty one both count as success.
  bool Ok() const { return status == 200 && Error().value_or("").empty(); }
};

inline std::string SeedPath() { return std::string(CHESS_ASSETS_DIR) + "/backend/seed.sql"; }

inline std::string EncodeForm(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
  }
  return body;
}

// PostgresRepeatableRead: a database whose operator made repeatable read its default, which the
// back-end must not inherit (a deletion would then miss the reports that committed while it
// waited).
enum class Engine { Sqlite, Postgres, PostgresRepeatableRead };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  switch (info.param) {
    case Engine::Sqlite: return "Sqlite";
    case Engine::Postgres: return "Postgres";
    case Engine::PostgresRepeatableRead: return "PostgresRepeatableRead";
  }
  return "";
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (engine() != Engine::Sqlite) {
      auto server = PostgresServer();
      if (!server) GTEST_SKIP() << kPostgresSkipped;
      pg_.emplace(*server);
      if (engine() == Engine::PostgresRepeatableRead)
        pg_->Exec("ALTER DATABASE " + pg_->Name() + " SET default_transaction_isolation = 'repeatable read'");
    }
    StartServer();
  }

  void TearDown() override {
    server_.reset();
    pg_.reset();
    std::filesystem::remove_all(dir_);
  }

  virtual Engine engine() const { return Engine::Sqlite; }

  void StartServer() {
    backend::ServerOptions options;
    options.dbPath = DbAddress();
    options.seedPath = SeedPath();
    options.log = [this](std::string_view line) {
      std::lock_guard lock(logMutex_);
      log_.emplace_back(line);
    };
    options.limits = limits_;
    server_ = std::make_unique<backend::BackendServer>(options);
    port_ = server_->Start();
  }

  // The old server is destroyed before the new one opens the same database file. The folder and
  // the collected log lines stay, and changed limits_ are picked up.
  void RestartServer() {
    server_.reset();
    StartServer();
  }

  std::string DbPath() const { return (dir_ / "backend.sqlite3").string(); }
  // What --db would name: the SQLite file, or the test's PostgreSQL database.
  std::string DbAddress() const { return pg_ ? pg_->Address() : DbPath(); }
  backend::Store& GetStore() { return server_->GetStore(); }

  // SQL straight on the database, beside the server, as an operator would run it.
  void Exec(const std::string& sql) {
    if (!pg_) {
      backend::Database(DbPath()).ExecScript(sql);
      return;
    }
    try {
      pg_->Exec(sql);
    } catch (const pqxx::sql_error& e) {
      throw backend::DatabaseError(e.what());
    }
  }
  // The first column of every row, NULL as "<null>".
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> out;
    if (pg_) {
      for (const auto& row : pg_->Query(sql)) out.push_back(row.at(0).value_or("<null>"));
      return out;
    }
    backend::Database db(DbPath());
    auto rows = db.Prepare(sql);
    while (rows.Step()) out.push_back(rows.Text(0).value_or("<null>"));
    return out;
  }

  // Post("User", "Login", ...) goes to /Android/User/Login, with the fields as a form body.
  Reply Post(const std::string& service, const std::string& action, const Fields& fields = {}) {
    return PostRaw("/Android/" + service + "/" + action, Encode(fields));
  }

  Reply PostRaw(const std::string& path, const std::string& body) {
    // A new client for each call means that no connection is carried over from an earlier request
    // or server.
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!res) return Reply{-1, ""};
    return Reply{res->status, res->body};
  }

  static std::string Encode(const Fields& fields) { return EncodeForm(fields); }

  // A fresh registered user's id.
  std::string RegisterUser() {
    Reply reply = Post("User", "Register", {{"language", "English"}, {"appVer", "1.0"}, {"model", "Pixel"}});
    EXPECT_TRUE(reply.Ok());
    return *reply.As<Tarvo::UserJson>().user->generateId;
  }

  // Returns a copy made under the lock, so a test can walk through it while the server goes on
  // logging.
  std::vector<std::string> LogLines() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  // The server logs a request after its reply is on the wire, so a client can read the reply
  // first: wait (a little) for the line.
  std::vector<std::string> LogLinesOnceContaining(const std::string& fragment) {
    for (int i = 0; i < 200; ++i) {
      auto lines = LogLines();
      for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) return lines;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return LogLines();
  }

  int port_ = 0;
  backend::ConnectionLimits limits_;  // takes effect at the next (re)start
  std::filesystem::path dir_;
  // The server's log callback writes these from its threads, so they outlive the server.
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::optional<PgTestDatabase> pg_;
  std::unique_ptr<backend::BackendServer> server_;
};

// The suites that hold for both engines: TEST_P on a fixture derived from this, and
// INSTANTIATE_TEST_SUITE_P(Engines, Suite, kEngines, EngineName).
class BackendEngineTest : public BackendTest, public ::testing::WithParamInterface<Engine> {
 protected:
  Engine engine() const override { return GetParam(); }
};

inline const auto kEngines = ::testing::Values(Engine::Sqlite, Engine::Postgres);

// Complete, valid forms of the reporting actions for a user.
inline Fields KifuForm(const std::string& id, const std::string& kifu = "Pe2_Pe4 Pe7_Pe5") {
  return {{"generate_id", id}, {"kifu", kifu},      {"count50", "0 0 0"}, {"drop_type", "0"},
          {"handicap", "0"},   {"cpu_level", "3"},  {"result", "0"},      {"play_time", "125"},
          {"play_count", "2"}, {"play_order", "0"}, {"play_unique", "0"}, {"net_play", "0"},
          {"app_ver", "51"}};
}

inline Fields KnightTourForm(const std::string& id) {
  return {{"generate_id", id}, {"stage_no", "12"}, {"total_move", "3"},
          {"move", "3"},       {"matta", "1"},     {"hint", "0"},
          {"result", "0"},     {"play_time", "40"}, {"app_ver", "51"}};
}

inline Fields NetPlayForm(const std::string& id) {
  return {{"generate_id_1", id}, {"generate_id_2", ""}, {"friend", "1"}};
}

inline Fields FeedbackForm(const std::string& id, const std::string& comment = "great game") {
  return {{"generate_id", id}, {"type", "0"}, {"comment", comment}, {"app_ver", "1.0"}};
}

inline Fields ReferrerForm(const std::string& id, const std::string& referrer = "utm_source=ads") {
  return {{"generate_id", id}, {"referrer", referrer}, {"click", "100"}, {"begin", "200"}};
}

}  // namespace backend_test
