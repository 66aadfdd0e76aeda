// The client end of the hub stream: each call becomes a request frame with the next message id,
// each reply completes the pending call recorded under its id, and each push goes to the
// receiver. The receiver is held weakly, so a receiver that has gone simply misses its pushes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <grpcpp/grpcpp.h>

#include "online/hub_frames.h"
#include "online/hub_stream.h"
#include "online/room_hub.h"

namespace ServiceDefinition {

struct HubConnectOptions {
  // Where pushes run: given the delivery, runs it (the game posts it to its main loop). Unset,
  // pushes run on gRPC's receive thread.
  std::function<void(std::function<void()>)> post;
  // Where the client's own log lines go; unset, the platform log.
  std::function<void(const std::string&)> log;
  // Disposal waits this long for the hub to end the stream, then cancels it.
  std::chrono::milliseconds disposeCap = HubStream::kDefaultCloseCap;
};

class RoomHubClient : public IRoomHub, public std::enable_shared_from_this<RoomHubClient> {
 public:
  // Sends every call as a one-way request, which the hub answers with nothing; completes once
  // the frame is written, with the reply type's empty value.
  class FireAndForgetClient : public IRoomHub {
   public:
    explicit FireAndForgetClient(RoomHubClient& parent) : parent_(parent) {}
    std::shared_ptr<HubCall<JoinResult>> Join(Text generateId, int32_t platform, Text ver, Text name) override;
    std::shared_ptr<HubCall<JoinResult>> FriendCreateOrJoin(Text generateId, int32_t platform, Text ver, Text name,
                                                            bool isCreate, Text password) override;
    std::shared_ptr<HubCall<bool>> Leave(Text roomId, Text generateId, int32_t platform) override;
    std::shared_ptr<HubCall<std::optional<GamePack>>> Ready(Text roomId, Text generateId, int32_t platform,
                                                            bool requestInit) override;
    std::shared_ptr<HubCall<bool>> CheckAlive(Text generateId, int32_t platform) override;
    std::shared_ptr<HubCall<bool>> Act(Text roomId, Text generateId, int32_t platform,
                                       std::optional<Chess::Command> command) override;
    // Not offered on the one-way face: these throw std::logic_error.
    IRoomHub& FireAndForget() override;
    std::shared_ptr<HubSignal> DisposeAsync() override;
    std::shared_ptr<HubSignal> WaitForDisconnect() override;

   private:
    template <class R, class Args>
    std::shared_ptr<HubCall<R>> Send(int32_t methodId, const Args& args, R empty);
    RoomHubClient& parent_;
  };

  RoomHubClient(std::shared_ptr<grpc::ChannelInterface> channel, std::string host, HubConnectOptions options);
  ~RoomHubClient() override;

  // Starts the duplex call and its receive loop.
  void Connect(std::weak_ptr<IRoomHubReceiver> receiver);

  std::shared_ptr<HubCall<JoinResult>> Join(Text generateId, int32_t platform, Text ver, Text name) override;
  std::shared_ptr<HubCall<JoinResult>> FriendCreateOrJoin(Text generateId, int32_t platform, Text ver, Text name,
                                                          bool isCreate, Text password) override;
  std::shared_ptr<HubCall<bool>> Leave(Text roomId, Text generateId, int32_t platform) override;
  std::shared_ptr<HubCall<std::optional<GamePack>>> Ready(Text roomId, Text generateId, int32_t platform,
                                                          bool requestInit) override;
  std::shared_ptr<HubCall<bool>> CheckAlive(Text generateId, int32_t platform) override;
  std::shared_ptr<HubCall<bool>> Act(Text roomId, Text generateId, int32_t platform,
                                     std::optional<Chess::Command> command) override;
  IRoomHub& FireAndForget() override { return fireAndForgetClient_; }
  std::shared_ptr<HubSignal> DisposeAsync() override;
  std::shared_ptr<HubSignal> WaitForDisconnect() override { return disconnected_; }

  const std::string& host() const { return host_; }

 private:
  // A call waiting for its reply, with how its reply is to be read.
  struct Pending {
    int32_t methodId = 0;
    std::function<void(const msgpack::object&)> complete;  // throws when the reply cannot be read
    std::function<void(HubError)> fail;
  };

  template <class R, class Args>
  std::shared_ptr<HubCall<R>> Invoke(int32_t methodId, const Args& args);
  void OnMessage(std::string_view bytes);
  void OnResponseEvent(int32_t methodId, Pending& pending, const msgpack::object& data);
  void OnBroadcastEvent(int32_t methodId, const msgpack::object& data);
  void OnStreamDone(const grpc::Status& status);
  // Removes and returns the call waiting on messageId; none when it was answered or failed already.
  std::optional<Pending> TakePending(int32_t messageId);
  void FailAllPending(const HubError& error);
  void Log(const std::string& text) const;

  std::shared_ptr<grpc::ChannelInterface> channel_;
  std::string host_;
  HubConnectOptions options_;
  FireAndForgetClient fireAndForgetClient_{*this};
  std::weak_ptr<IRoomHubReceiver> receiver_;
  std::atomic<int32_t> messageId_{0};
  std::mutex mutex_;
  std::unordered_map<int32_t, Pending> pending_;
  bool disposed_ = false;
  std::shared_ptr<HubStream> stream_;
  std::shared_ptr<HubSignal> disconnected_ = std::make_shared<HubSignal>();
};

}  // namespace ServiceDefinition
