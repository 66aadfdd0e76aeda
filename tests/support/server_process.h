// A shipped server executable run as a child process: its stderr is read up to the
// "listening on HOST:PORT" line to learn the port, and drained after that, so that a chatty
// server (or a sanitizer's report) never blocks on a full pipe; SIGTERM stops it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

class ServerProcess {
 public:
  ServerProcess(std::string exe, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // Not the test's own stdout: should the test die before stopping the server, a server
    // holding that stream would keep the test runner waiting for its end.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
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
      output_ += text;
      auto colon = text.rfind(':');
      if (text.find("listening on") != std::string::npos && colon != std::string::npos)
        port_ = std::stoi(text.substr(colon + 1));
    }
    drain_ = std::thread([this] {
      char rest[4096];
      while (std::fgets(rest, sizeof rest, err_)) {
        std::lock_guard lock(mutex_);
        output_ += rest;
      }
    });
  }
  ~ServerProcess() {
    if (pid_ > 0) Stop();
    // The pipe ends when the process does.
    if (drain_.joinable()) drain_.join();
    if (err_) std::fclose(err_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The exit code, or -1 when it did not exit normally.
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
  // What the server has written to stderr so far: all of it, once it has ended or never listened.
  std::string Output() {
    std::lock_guard lock(mutex_);
    return output_;
  }

 private:
  pid_t pid_ = 0;
  FILE* err_ = nullptr;
  int port_ = 0;
  std::thread drain_;
  std::mutex mutex_;
  std::string output_;
};

}  // namespace test_support
