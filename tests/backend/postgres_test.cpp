// What only the PostgreSQL engine has to get right: telling its connection strings apart from
// file paths, keeping their passwords out of messages, refusing a database it cannot reach or
// use, outliving dropped connections, and text the server cannot hold.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <latch>
#include <thread>

#include "services/backend/database_address.h"
#include "services/backend/store.h"
#include "tests/backend/backend_fixture.h"
#include "tests/backend/run_backend.h"

namespace backend_test {
namespace {

TEST(DatabaseAddress, ConnectionStringsAreToldFromFilePaths) {
  for (const char* pg : {"postgresql://chess@db1/chess", "postgres://db1", "host=db1 dbname=chess",
                         "dbname = chess", "service=chess"}) {
    EXPECT_TRUE(backend::IsPostgresAddress(pg)) << pg;
  }
  for (const char* file : {"backend.sqlite3", "/var/lib/chess/backend.sqlite3", "./a=b.sqlite3", "", "=x",
                           "data/postgresql://x"}) {
    EXPECT_FALSE(backend::IsPostgresAddress(file)) << file;
  }
}

TEST(DatabaseAddress, PasswordsAreHiddenWhereverTheyStand) {
  struct Case {
    const char* address;
    const char* shown;
  } cases[] = {
      {"postgresql://chess:s3cret@db1:5432/chess", "postgresql://chess:***@db1:5432/chess"},
      {"postgresql://chess:s3cret@db1/chess?password=s3cret&sslmode=require",
       "postgresql://chess:***@db1/chess?password=***&sslmode=require"},
      {"postgresql://chess@db1/chess", "postgresql://chess@db1/chess"},
      {"postgresql://db1:5432/chess", "postgresql://db1:5432/chess"},
      {"host=db1 password=s3cret dbname=chess", "host=db1 password=*** dbname=chess"},
      {"host=db1 password = 'it\\'s s3cret' dbname=chess", "host=db1 password = *** dbname=chess"},
      {"/var/lib/chess/backend.sqlite3", "/var/lib/chess/backend.sqlite3"},
  };
  for (const auto& c : cases) EXPECT_EQ(backend::RedactedAddress(c.address), c.shown) << c.address;
}

// A loopback port with nothing listening: bound, then closed.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  close(fd);
  return ntohs(addr.sin_port);
}

TEST(PostgresStart, AnUnreachableDatabaseStopsTheStartSayingWhatToCheckButNotThePassword) {
  std::string address = "postgresql://chess:s3cret@127.0.0.1:" + std::to_string(ClosedPort()) + "/chess";
  try {
    backend::OpenStore(address, SeedPath());
    FAIL() << "started without its database";
  } catch (const backend::DatabaseError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("cannot reach the PostgreSQL database postgresql://chess:***@127.0.0.1"), std::string::npos)
        << message;
    EXPECT_NE(message.find("not starting"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
  }
}

#ifdef CHESS_BACKEND_EXE
// The executable's own words on the same refusal: what to check, and no password anywhere.
TEST(PostgresStart, TheBackEndRefusesToStartWithoutItsDatabaseAndExitsWithAnError) {
  std::string address = "postgresql://chess:s3cret@127.0.0.1:" + std::to_string(ClosedPort()) + "/chess";
  Outcome run = RunBackend(CHESS_BACKEND_EXE, "--port 0 --db '" + address + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot reach the PostgreSQL database"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("s3cret"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
}
#endif

class PostgresTest : public BackendTest {
 protected:
  Engine engine() const override { return Engine::Postgres; }
};

// Another program's table of the same name would fail every request; the start says so instead.
TEST_F(PostgresTest, ADatabaseWithOtherTablesOfTheSameNamesStopsTheStart) {
  server_.reset();
  Exec("DROP TABLE users; CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);");
  try {
    StartServer();
    FAIL() << "started on another program's users table";
  } catch (const backend::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be used as the back-end's"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("generate_id"), std::string::npos) << e.what();
  }
}

// The server dropped every connection (a restart, a failover, an operator): the next requests
// reconnect instead of failing, and nothing stored is lost.
TEST_F(PostgresTest, DroppedConnectionsAreReopened) {
  std::string id = RegisterUser();
  ASSERT_TRUE(Post("History", "InsertKifu", KifuForm(id)).Ok());
  // Waits (up to 10 s each) until the sessions are gone, so their sockets are closed by now.
  pg_->Query("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '" + pg_->Name() +
             "' AND pid <> pg_backend_pid()");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Post("User", "Login", {{"generateId", id}, {"appVer", "1"}, {"model", "m"}}).Ok());
    EXPECT_TRUE(Post("History", "InsertKifu", KifuForm(id)).Ok());
  }
  EXPECT_EQ(GetStore().Count("hst_kifu"), 4);
}

// PostgreSQL text holds neither a NUL byte nor bytes that are not UTF-8: such a field is refused
// as bad input, not cut short or answered as a server failure.
TEST_F(PostgresTest, TextTheServerCannotHoldIsRefusedAndNothingIsStored) {
  std::string id = RegisterUser();
  for (const char* comment : {"before%00after", "caf%E9", "%FF%FE"}) {
    Reply reply = PostRaw("/Android/FeedBack/Send", "generate_id=" + id + "&type=0&app_ver=1&comment=" + comment);
    EXPECT_EQ(reply.status, 200) << comment;
    EXPECT_EQ(reply.Error(), "unreadable text") << comment;
  }
  EXPECT_EQ(Post("User", "Register", {{"language", std::string("en\0x", 4)}, {"appVer", "1"}, {"model", "m"}}).Error(),
            "unreadable text");
  EXPECT_EQ(GetStore().Count("feedback"), 0);
  EXPECT_EQ(GetStore().Count("users"), 1);
}

// Back-ends started together on an empty database: one makes the tables and seeds them, the
// others find them made; no start fails and nothing is seeded twice.
TEST_F(PostgresTest, BackEndsStartingTogetherOnAnEmptyDatabaseSeedItOnce) {
  server_.reset();
  Exec("DROP TABLE general, ad, incentive, online, house_ads, users;");
  constexpr int kStarts = 4;
  std::latch start(kStarts);
  std::vector<std::string> failures(kStarts);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStarts; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      try {
        backend::OpenStore(DbAddress(), SeedPath());
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& failure : failures) EXPECT_EQ(failure, "");
  auto store = backend::OpenStore(DbAddress(), SeedPath());
  EXPECT_EQ(store->Count("general"), 5);
  EXPECT_EQ(store->Count("online"), 1);
  EXPECT_EQ(store->Count("house_ads"), 8);
}

}  // namespace
}  // namespace backend_test
