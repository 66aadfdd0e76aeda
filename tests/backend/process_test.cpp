// The shipped executable: flags, the listening line, a clean stop on SIGTERM and a database
// that outlives the process.
#ifdef CHESS_BACKEND_EXE

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "servicekit/records/records.h"
#include "tests/support/server_process.h"

namespace {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

// Port 0 lets the system choose a free port, so tests must ask Port() for the real one. Each
// object is one run of the executable on the given database file.
class BackendProcess : public test_support::ServerProcess {
 public:
  explicit BackendProcess(const std::string& db) : ServerProcess(CHESS_BACKEND_EXE, {"--port", "0", "--db", db}) {}
};

// Returns the body whatever the HTTP status, and an empty string when no response came at all.
std::string PostForm(int port, const std::string& path, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  return res ? res->body : std::string();
}

TEST(BackendProcess, RegistersStopsCleanlyAndRemembersTheUser) {
  // mkdtemp replaces the X characters in place, so it needs a writable string, and dir holds the
  // real folder name only after the call.
  std::string dir = (std::filesystem::temp_directory_path() / "backend-proc-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string db = dir + "/nested/backend.sqlite3";  // folders are made on demand

  std::string id;
  {
    BackendProcess backend(db);
    ASSERT_GT(backend.Port(), 0);
    auto reply = MessagePack::Deserialize<Tarvo::UserJson>(
        PostForm(backend.Port(), "/Android/User/Register", "language=English&appVer=1&model=m"));
    ASSERT_TRUE(reply && reply->user && reply->user->generateId);
    id = *reply->user->generateId;
    // The first process must have exited, with code 0, before the second one opens the same file.
    EXPECT_EQ(backend.Stop(), 0);
  }
  {
    BackendProcess backend(db);
    ASSERT_GT(backend.Port(), 0);
    // This is a new process, so it can know the id only from the database file.
    auto reply = MessagePack::Deserialize<Tarvo::UserJson>(
        PostForm(backend.Port(), "/Android/User/Login", "generateId=" + id + "&appVer=1&model=m"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Succeeded());
    EXPECT_EQ(reply->user->generateId, id);
  }
  std::filesystem::remove_all(dir);
}

TEST(BackendProcess, ASecondOneOnAPortInUseExitsSayingSo) {
  std::string dir = (std::filesystem::temp_directory_path() / "backend-proc-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    BackendProcess first(dir + "/first.sqlite3");
    ASSERT_GT(first.Port(), 0);
    test_support::ServerProcess second(CHESS_BACKEND_EXE,
                                       {"--port", std::to_string(first.Port()), "--db", dir + "/second.sqlite3"});
    EXPECT_EQ(second.Port(), 0);
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.Output().find("cannot listen"), std::string::npos) << second.Output();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

#endif
