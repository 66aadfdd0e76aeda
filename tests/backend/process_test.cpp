// The shipped executable: flags, the listening line, a clean stop on SIGTERM and a database
// that outlives the process.
#ifdef CHESS_BACKEND_EXE

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "servicekit/records/records.h"

extern char** environ;

namespace {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

class BackendProcess {
 public:
  explicit BackendProcess(const std::string& db) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = CHESS_BACKEND_EXE;
    const char* argv[] = {exe.c_str(), "--port", "0", "--db", db.c_str(), nullptr};
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("spawn");
    err_ = fdopen(fds[0], "r");
    char line[256];
    while (port_ == 0 && std::fgets(line, sizeof line, err_)) {
      std::string text = line;
      auto colon = text.rfind(':');
      if (text.find("listening on") != std::string::npos && colon != std::string::npos) {
        port_ = std::stoi(text.substr(colon + 1));
      }
    }
  }

  ~BackendProcess() {
    if (pid_ > 0) Stop();
    if (err_) std::fclose(err_);
  }

  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Port() const { return port_; }

 private:
  pid_t pid_ = 0;
  FILE* err_ = nullptr;
  int port_ = 0;
};

std::string PostForm(int port, const std::string& path, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  return res ? res->body : std::string();
}

TEST(BackendProcess, RegistersStopsCleanlyAndRemembersTheUser) {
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
    EXPECT_EQ(backend.Stop(), 0);
  }
  {
    BackendProcess backend(db);
    ASSERT_GT(backend.Port(), 0);
    auto reply = MessagePack::Deserialize<Tarvo::UserJson>(
        PostForm(backend.Port(), "/Android/User/Login", "generateId=" + id + "&appVer=1&model=m"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Succeeded());
    EXPECT_EQ(reply->user->generateId, id);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

#endif
