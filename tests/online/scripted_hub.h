// A stand-in hub on a free loopback port: records every frame a client sends and answers with
// whatever frames the test's script returns, so the client's bytes and its handling of any
// server frame can be checked exactly.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include "online/hub_stream.h"
#include "platform/net/grpc_channel.h"

namespace hub_test {

class ScriptedHub {
 public:
  // Given a received frame, the frames to send back on the same stream.
  using Script = std::function<std::vector<std::string>(const std::string& frame)>;

  explicit ScriptedHub(Script script) : service_(this), script_(std::move(script)) {
    net::KeepGrpcInitialized();
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port_);
    builder.RegisterCallbackGenericService(&service_);
    // The streams take the lock before they read the hub: what was set up here is theirs to read.
    std::lock_guard lock(mutex_);
    server_ = builder.BuildAndStart();
  }
  // The streams' reactions reach back into the hub until their OnDone: it waits for all of them.
  ~ScriptedHub() {
    server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(1));
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return streams_.empty(); });
  }

  int port() const { return port_; }
  // A hub that never ends a stream the client has closed.
  void IgnoreHalfClose() { ignoreHalfClose_ = true; }

  // Blocks until n frames have arrived in all (or a few seconds passed); the frames so far.
  std::vector<std::string> WaitForFrames(size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return frames_.size() >= n; });
    return frames_;
  }
  // Sends a frame to the newest stream.
  void Send(const std::string& frame) {
    Stream* stream = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!streams_.empty()) stream = streams_.back();
    }
    if (stream) stream->Send(frame);
  }
  bool WaitForStreamEnd() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return ended_ > 0; });
  }

 private:
  class Stream : public grpc::ServerGenericBidiReactor {
   public:
    // The reactions run on gRPC's threads and take the mutex before they read what is set here.
    explicit Stream(ScriptedHub* hub) {
      {
        std::lock_guard lock(mutex_);
        hub_ = hub;
      }
      StartRead(&in_);
    }
    void Send(const std::string& frame) { SendAll({frame}); }
    // Always takes the lock, even with nothing to send: the reading that made the frames is
    // then ordered before the stream's end, which the hub's destructor waits for.
    void SendAll(const std::vector<std::string>& frames) {
      grpc::ByteBuffer* head = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        for (const auto& frame : frames) out_.push_back(ServiceDefinition::BufferOf(frame));
        if (!writing_ && !out_.empty()) {
          writing_ = true;
          head = &out_.front();
        }
      }
      if (head) StartWrite(head);
    }
    void OnReadDone(bool ok) override {
      ScriptedHub* hub = Hub();
      if (!ok) {
        bool finish = false;
        {
          std::lock_guard lock(mutex_);
          if (finished_) return;
          finished_ = true;
          finish = !hub->ignoreHalfClose_ || cancelled_;
        }
        if (finish) Finish(grpc::Status::OK);
        return;
      }
      std::string frame = ServiceDefinition::BytesOf(in_);
      SendAll(hub->Record(this, frame));
      StartRead(&in_);
    }
    void OnWriteDone(bool) override {
      grpc::ByteBuffer* next = nullptr;
      {
        std::lock_guard lock(mutex_);
        out_.pop_front();
        if (out_.empty())
          writing_ = false;
        else
          next = &out_.front();
      }
      if (next) StartWrite(next);
    }
    void OnCancel() override {
      bool finish = false;
      {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        finish = finished_ && hub_->ignoreHalfClose_;
      }
      if (finish) Finish(grpc::Status::CANCELLED);
    }
    void OnDone() override {
      Hub()->Ended(this);
      delete this;
    }

   private:
    ScriptedHub* Hub() {
      std::lock_guard lock(mutex_);
      return hub_;
    }

    ScriptedHub* hub_ = nullptr;
    grpc::ByteBuffer in_;
    std::mutex mutex_;
    std::deque<grpc::ByteBuffer> out_;
    bool writing_ = false;
    bool finished_ = false;
    std::atomic<bool> cancelled_{false};
  };

  class Service : public grpc::CallbackGenericService {
   public:
    explicit Service(ScriptedHub* hub) : hub_(hub) {}
    grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext*) override {
      auto* stream = new Stream(hub_);
      std::lock_guard lock(hub_->mutex_);
      hub_->streams_.push_back(stream);
      return stream;
    }

   private:
    ScriptedHub* hub_;
  };

  std::vector<std::string> Record(Stream*, const std::string& frame) {
    {
      std::lock_guard lock(mutex_);
      frames_.push_back(frame);
      changed_.notify_all();
    }
    return script_ ? script_(frame) : std::vector<std::string>{};
  }
  // Notified under the lock: the destructor may go on as soon as it sees the last stream end.
  void Ended(Stream* stream) {
    std::lock_guard lock(mutex_);
    std::erase(streams_, stream);
    ++ended_;
    changed_.notify_all();
  }

  Service service_;
  Script script_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> frames_;
  std::vector<Stream*> streams_;
  int ended_ = 0;
  std::atomic<bool> ignoreHalfClose_{false};
  int port_ = 0;
  std::unique_ptr<grpc::Server> server_;
};

}  // namespace hub_test
