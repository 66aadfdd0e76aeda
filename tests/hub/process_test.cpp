// The shipped executable: its flags, the listening line, real play through it and a clean stop
// on SIGTERM.
#ifdef CHESS_HUB_EXE

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tests/hub/hub_fixture.h"

extern char** environ;

namespace hub_test {
namespace {

class HubProcess {
 public:
  explicit HubProcess(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = CHESS_HUB_EXE;
    std::vector<char*> argv{exe.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("spawn");
    err_ = fdopen(fds[0], "r");
    char line[256];
    while (port_ == 0 && std::fgets(line, sizeof line, err_)) {
      std::string text = line;
      auto colon = text.rfind(':');
      if (text.find("listening on") != std::string::npos && colon != std::string::npos)
        port_ = std::stoi(text.substr(colon + 1));
    }
  }
  ~HubProcess() {
    if (pid_ > 0) Stop();
    if (err_) std::fclose(err_);
  }
  int Stop() {
    kill(pid_, SIGTERM);
    return Wait();
  }
  int Wait() {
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

TEST(HubProcess, ServesOnLoopbackAndStopsCleanly) {
  ServiceDefinition::HubClientInitializer::Register();
  HubProcess hub({"--port", "0"});
  ASSERT_GT(hub.Port(), 0);
  {
    Player a, b;
    a.id = "alice";
    b.id = "bob";
    for (Player* p : {&a, &b})
      p->client = ServiceDefinition::StreamingHubClient::Connect(net::CreatePlaintextChannel("127.0.0.1", hub.Port()),
                                                                 p->pushes);
    a.Join();
    b.Join();
    EXPECT_EQ(a.roomId, b.roomId);
    EXPECT_FALSE(a.roomId.empty());
  }
  EXPECT_EQ(hub.Stop(), 0);
}

TEST(HubProcess, RefusesBadFlags) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--port", "abc"}, {"--port", "70000"},
                                        {"--colour", "blue"}, {"--port"}}) {
    HubProcess hub(args);
    EXPECT_EQ(hub.Port(), 0);
    EXPECT_EQ(hub.Wait(), 2) << args[0];
  }
}

}  // namespace
}  // namespace hub_test

#endif
