// Runs a step that must not block on a named pipe. Should it block all the same, the pipes are
// opened from the other end after a generous wait, which releases the step, and the test fails
// instead of hanging.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <vector>

namespace test_support {

inline void MakeFifo(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

inline void RunWithoutBlockingOn(const std::vector<std::filesystem::path>& fifos, const std::function<void()>& step) {
  auto done = std::async(std::launch::async, step);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return done.get();
  ADD_FAILURE() << "the step blocked on a named pipe";
  // The released writer's first write then finds no reader.
  std::signal(SIGPIPE, SIG_IGN);
  // A blocked reader is released by a writer's open and the writer's close (end of file); a
  // blocked writer by a reader's open.
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for (const auto& fifo : fifos) {
      int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
      int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      if (r >= 0) ::close(r);
    }
  }
  done.get();
}

}  // namespace test_support
