// A bare hub stream for tests: raw frames out, every frame back kept in order.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "online/hub_stream.h"

namespace hub_test {

using namespace std::chrono_literals;
// A bare stream that sends whatever bytes a test gives it and keeps every frame it gets back.
class RawStream {
 public:
  explicit RawStream(const std::shared_ptr<grpc::Channel>& channel) {
    ServiceDefinition::HubStream::Handlers handlers;
    handlers.onMessage = [this](std::string bytes) {
      std::lock_guard lock(mutex_);
      frames_.push_back(std::move(bytes));
      changed_.notify_all();
    };
    handlers.onDone = [this](const grpc::Status& status) {
      std::lock_guard lock(mutex_);
      done_ = true;
      status_ = status;
      changed_.notify_all();
    };
    stream_ = ServiceDefinition::HubStream::Start(channel, ServiceDefinition::kConnectMethod, std::move(handlers));
  }
  ~RawStream() { stream_->Cancel(); done_wait(); }
  void Send(const std::string& bytes) { stream_->Write(bytes); }
  // The next frame back, as its MessagePack array.
  ServiceDefinition::HubFrame::Frame Next() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, 5s, [&] { return frames_.size() > taken_ || done_; }));
    if (frames_.size() <= taken_) throw std::runtime_error("no frame came back");
    return ServiceDefinition::HubFrame::Read(frames_[taken_++]);
  }
  bool done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  // Waits until n frames in all have come back, or the stream has ended.
  bool WaitForFrames(size_t n, std::chrono::milliseconds cap = 20s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, cap, [&] { return frames_.size() >= n || done_; }) && frames_.size() >= n;
  }
  bool WaitDone(std::chrono::milliseconds cap = 20s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, cap, [&] { return done_; });
  }
  size_t FrameCount() {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }
  grpc::Status status() {
    std::lock_guard lock(mutex_);
    return status_;
  }

 private:
  void done_wait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return done_; });
  }
  std::shared_ptr<ServiceDefinition::HubStream> stream_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> frames_;
  size_t taken_ = 0;
  bool done_ = false;
  grpc::Status status_;
};

}  // namespace hub_test
