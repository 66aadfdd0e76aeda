// A hostile hub client for tests and benchmarks: it writes frames as fast as its stream takes
// them, one write in flight (so it holds nothing of its own), and never reads a reply.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>

#include "online/hub_method_ids.h"
#include "online/hub_stream.h"

namespace hub_test {

class UnreadStream : public grpc::ClientBidiReactor<grpc::ByteBuffer, grpc::ByteBuffer> {
 public:
  // frame(i) is the i-th frame (from 0); count frames in all, then the stream waits.
  UnreadStream(const std::shared_ptr<grpc::Channel>& channel, std::function<std::string(int64_t)> frame,
               int64_t count)
      : frame_(std::move(frame)), count_(count) {
    // gRPC's threads pass through this lock before they touch the members, so the hand-over,
    // which libgrpc makes unseen, is one the thread sanitizer sees. Not held over the calls
    // below, which may run a reaction that takes it.
    { std::lock_guard lock(mutex_); }
    grpc::GenericStub stub(channel);
    stub.PrepareBidiStreamingCall(&context_, ServiceDefinition::kConnectMethod, grpc::StubOptions(), this);
    WriteNext();
    StartCall();
  }
  ~UnreadStream() {
    context_.TryCancel();
    WaitDone(std::chrono::seconds(20));
  }

  int64_t Written() const { return written_; }
  // From now on the replies are read and dropped, so the stream can take its end.
  void Drain() { StartRead(&incoming_); }
  void OnReadDone(bool ok) override {
    if (ok) StartRead(&incoming_);
  }
  bool WaitDone(std::chrono::milliseconds cap) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, cap, [&] { return done_; });
  }
  bool Done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  grpc::Status status() {
    std::lock_guard lock(mutex_);
    return status_;
  }

  // A write failed: the call was ended under it.
  bool WriteFailed() const { return writeFailed_; }

  void OnWriteDone(bool ok) override {
    { std::lock_guard lock(mutex_); }
    if (!ok) {
      writeFailed_ = true;
      return;
    }
    ++written_;
    if (written_ < count_) WriteNext();
  }
  void OnDone(const grpc::Status& status) override {
    std::lock_guard lock(mutex_);
    done_ = true;
    status_ = status;
    changed_.notify_all();
  }

 private:
  void WriteNext() {
    outgoing_ = ServiceDefinition::BufferOf(frame_(written_));
    StartWrite(&outgoing_);
  }

  std::function<std::string(int64_t)> frame_;
  int64_t count_;
  grpc::ClientContext context_;
  grpc::ByteBuffer outgoing_;
  grpc::ByteBuffer incoming_;
  std::atomic<int64_t> written_{0};
  std::atomic<bool> writeFailed_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  grpc::Status status_;
};

}  // namespace hub_test
