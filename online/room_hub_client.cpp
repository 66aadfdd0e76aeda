/*
 * Matches hub calls with the replies that gRPC delivers on its own threads. Invoke records a
 * pending entry and queues a request; OnMessage later sorts the incoming frames and either settles
 * an entry or hands a push to the receiver. mutex_ guards pending_, stream_, receiver_ and
 * disposed_ between the calling threads and the stream's. Connect must come first, on a client
 * owned by a shared_ptr. Once DisposeAsync or the stream's end has set disposed_, nothing here
 * clears it, so an ended client takes no further calls.
 */
#include "online/room_hub_client.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "online/hub_method_ids.h"
#include "online/log_text.h"
#include "platform/engine/log.h"

namespace ServiceDefinition {
namespace {

// How a reply of type R is read from its frame.
template <class R>
R ReadReply(const msgpack::object& data) {
  // as<R>() throws when the data does not fit R; OnMessage catches that and fails the call. For an
  // optional R, nil reads as none.
  return data.as<R>();
}

}  // namespace

// No stream is opened here: weak_from_this() is still empty during construction, so the handlers
// that Connect builds could not reach the client.
RoomHubClient::RoomHubClient(std::shared_ptr<grpc::ChannelInterface> channel, std::string host,
                             HubConnectOptions options)
    : channel_(std::move(channel)), host_(std::move(host)), options_(std::move(options)) {}

// The stream's handlers hold only weak pointers, so whatever the cancelled stream still reports
// finds no client and is dropped.
RoomHubClient::~RoomHubClient() {
  if (stream_) stream_->Cancel();
}

void RoomHubClient::Connect(std::weak_ptr<IRoomHubReceiver> receiver) {
  {
    // Read by the pushes, on gRPC's threads.
    std::lock_guard lock(mutex_);
    // Set before the stream starts, so that the very first push already finds its receiver.
    receiver_ = std::move(receiver);
  }
  // A shared pointer in the handlers would let the stream keep the client alive while the client
  // keeps the stream, and the destructor's Cancel would never run.
  std::weak_ptr<RoomHubClient> weak = weak_from_this();
  HubStream::Handlers handlers;
  handlers.onMessage = [weak](std::string bytes) {
    if (auto self = weak.lock()) self->OnMessage(bytes);
  };
  handlers.onDone = [weak](const grpc::Status& status) {
    if (auto self = weak.lock()) self->OnStreamDone(status);
  };
  auto stream = HubStream::Start(channel_, kConnectMethod, std::move(handlers));
  std::lock_guard lock(mutex_);
  stream_ = std::move(stream);
}

// Registers the call under a fresh id, then writes its frame. The entry's two closures hide R,
// which lets one map hold calls of different reply types.
template <class R, class Args>
std::shared_ptr<HubCall<R>> RoomHubClient::Invoke(int32_t methodId, const Args& args) {
  auto call = std::make_shared<HubCall<R>>();
  std::shared_ptr<HubStream> stream;
  int32_t messageId = 0;
  {
    std::lock_guard lock(mutex_);
    // A client that was never connected takes this path too, with the same "disposed" error.
    if (disposed_ || !stream_) {
      call->Fail(HubError{HubStatus::Cancelled, "disposed", "The hub client has been disposed"});
      return call;
    }
    // The first call gets id 1, the next 2. The id is taken under the same lock as the insert and
    // ties the reply frame to this entry.
    messageId = ++messageId_;
    Pending pending;
    pending.methodId = methodId;
    pending.complete = [call](const msgpack::object& data) { call->Complete(ReadReply<R>(data)); };
    pending.fail = [call](HubError error) { call->Fail(std::move(error)); };
    // The entry must be in the map before the write: the reply may arrive on another thread before
    // Write has even returned, and OnMessage ignores replies whose id it cannot find.
    pending_.emplace(messageId, std::move(pending));
    stream = stream_;
  }
  std::weak_ptr<RoomHubClient> weak = weak_from_this();
  // Written with mutex_ released, because the callback locks it again through TakePending and
  // std::mutex is not recursive. A successful write leaves the entry waiting for its reply; a
  // failed one takes it out and fails the call.
  bool queued = stream->Write(HubFrame::Request(messageId, methodId, args), [weak, messageId](bool written) {
    if (written) return;
    auto self = weak.lock();
    if (!self) return;
    std::optional<Pending> pending = self->TakePending(messageId);
    if (!pending) return;
    pending->fail(HubError{HubStatus::Unavailable, "write failed", "The request could not be sent"});
  });
  if (!queued) {
    std::lock_guard lock(mutex_);
    pending_.erase(messageId);
    call->Fail(HubError{HubStatus::Unavailable, "stream closed", "The hub stream has ended"});
  }
  return call;
}

std::shared_ptr<HubCall<JoinResult>> RoomHubClient::Join(Text generateId, int32_t platform, Text ver, Text name) {
  return Invoke<JoinResult>(MethodId::Join, JoinArgs(std::move(generateId), platform, std::move(ver), std::move(name)));
}

std::shared_ptr<HubCall<JoinResult>> RoomHubClient::FriendCreateOrJoin(Text generateId, int32_t platform, Text ver,
                                                                        Text name, bool isCreate, Text password) {
  return Invoke<JoinResult>(MethodId::FriendCreateOrJoin,
                            FriendCreateOrJoinArgs(std::move(generateId), platform, std::move(ver), std::move(name),
                                                   isCreate, std::move(password)));
}

std::shared_ptr<HubCall<bool>> RoomHubClient::Leave(Text roomId, Text generateId, int32_t platform) {
  return Invoke<bool>(MethodId::Leave, LeaveArgs(std::move(roomId), std::move(generateId), platform));
}

std::shared_ptr<HubCall<std::optional<GamePack>>> RoomHubClient::Ready(Text roomId, Text generateId, int32_t platform,
                                                                        bool requestInit) {
  return Invoke<std::optional<GamePack>>(MethodId::Ready,
                                         ReadyArgs(std::move(roomId), std::move(generateId), platform, requestInit));
}

std::shared_ptr<HubCall<bool>> RoomHubClient::CheckAlive(Text generateId, int32_t platform) {
  return Invoke<bool>(MethodId::CheckAlive, CheckAliveArgs(std::move(generateId), platform));
}

std::shared_ptr<HubCall<bool>> RoomHubClient::Act(Text roomId, Text generateId, int32_t platform,
                                                  std::optional<Chess::Command> command) {
  return Invoke<bool>(MethodId::Act, ActArgs(std::move(roomId), std::move(generateId), platform, std::move(command)));
}

// Finding and erasing happen under one lock, so when a reply and a failed write go after the same
// id, one gets the entry and the other gets none.
std::optional<RoomHubClient::Pending> RoomHubClient::TakePending(int32_t messageId) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(messageId);
  if (it == pending_.end()) return std::nullopt;
  // Moved out first, since erase destroys the stored entry.
  Pending pending = std::move(it->second);
  pending_.erase(it);
  return pending;
}

void RoomHubClient::OnMessage(std::string_view bytes) {
  try {
    HubFrame::Frame frame = HubFrame::Read(bytes);
    switch (HubFrame::KindOf(frame)) {
      case HubFrame::Kind::Reply: {
        // Read outside the inner try: without a readable id there is no call to fail, so the outer
        // catch just logs the frame.
        int32_t messageId = frame.At(0).as<int32_t>();
        std::optional<Pending> taken = TakePending(messageId);
        // Nobody waits on this id any more, for example because disposal has already failed the
        // call; the late reply is ignored.
        if (!taken) return;
        Pending& pending = *taken;
        try {
          OnResponseEvent(frame.At(1).as<int32_t>(), pending, frame.At(2));
        } catch (const std::exception& e) {
          // The entry has left pending_ by now, so neither disposal nor the stream's end would
          // find it. Without this the caller would wait forever on an unreadable reply.
          pending.fail(HubError{HubStatus::Internal, "decode", e.what()});
        }
        return;
      }
      case HubFrame::Kind::Error: {
        int32_t messageId = frame.At(0).as<int32_t>();
        std::optional<Pending> taken = TakePending(messageId);
        if (!taken) return;
        Pending& pending = *taken;
        HubError error;
        try {
          // The fields are the status code, the detail and the message, after the id in slot 0. A
          // nil text becomes "". If one of them cannot be read, the whole error is replaced by a
          // decode error, so the call still fails.
          error.statusCode = frame.At(1).as<int32_t>();
          error.detail = frame.At(2).as<std::optional<std::string>>().value_or("");
          error.message = frame.At(3).as<std::optional<std::string>>().value_or("");
        } catch (const std::exception& e) {
          error = HubError{HubStatus::Internal, "decode", e.what()};
        }
        pending.fail(std::move(error));
        return;
      }
      case HubFrame::Kind::Push:
        if (frame.Size() == 0) return;
        // A push with only a method id gets a default msgpack object, which is nil: OnAct or
        // OnJoin then receives none.
        OnBroadcastEvent(frame.At(0).as<int32_t>(), frame.Size() > 1 ? frame.At(1) : msgpack::object());
        return;
    }
  } catch (const std::exception& e) {
    // One bad frame costs only itself; the next one is read as usual.
    Log("Hub frame dropped: " + LogText::Printable(e.what()));
  }
}

// The reply is read as the type its call recorded: a reply naming another method fails the call
// at once rather than leave it waiting for a reply that will never come.
void RoomHubClient::OnResponseEvent(int32_t methodId, Pending& pending, const msgpack::object& data) {
  if (methodId != pending.methodId) {
    pending.fail(HubError{HubStatus::Internal, "method mismatch",
                          "The reply names method " + std::to_string(methodId) + ", not the call's"});
    return;
  }
  // May throw from ReadReply; OnMessage's inner catch turns that into a failed call.
  pending.complete(data);
}

// Decodes a push on the stream's thread and delivers it through options_.post when that is set.
void RoomHubClient::OnBroadcastEvent(int32_t methodId, const msgpack::object& data) {
  std::function<void(IRoomHubReceiver&)> deliver;
  if (methodId == MethodId::OnCheckAlive) {
    deliver = [](IRoomHubReceiver& r) { r.OnCheckAlive(); };
  } else if (methodId == MethodId::OnAct) {
    // Decoded now and kept in the closure, because the frame is a local of OnMessage and is gone
    // by the time a posted delivery runs. A payload that cannot be read throws here and reaches
    // OnMessage's log, not the receiver.
    deliver = [value = data.as<std::optional<ActResponse>>()](IRoomHubReceiver& r) { r.OnAct(value); };
  } else if (methodId == MethodId::OnJoin) {
    deliver = [value = data.as<std::optional<JoinResponse>>()](IRoomHubReceiver& r) { r.OnJoin(value); };
  } else {
    // A push with an unknown method id is skipped without a log line.
    return;
  }
  std::weak_ptr<RoomHubClient> weakSelf = weak_from_this();
  std::weak_ptr<IRoomHubReceiver> receiver;
  {
    std::lock_guard lock(mutex_);
    receiver = receiver_;
  }
  auto run = [weakSelf, receiver = std::move(receiver), deliver = std::move(deliver)] {
    auto self = weakSelf.lock();
    if (!self) return;
    {
      std::lock_guard lock(self->mutex_);
      // Checked when the delivery runs, not when it is posted: a push still queued at disposal
      // must not reach the receiver. The lock ends before the delivery, so the receiver may call
      // the hub from inside it.
      if (self->disposed_) return;
    }
    if (auto r = receiver.lock()) deliver(*r);
  };
  if (options_.post)
    options_.post(std::move(run));
  else
    run();
}

// The map is swapped out under the lock and its calls are failed after it is released, so code run
// by a failure can use the client again without deadlocking.
void RoomHubClient::FailAllPending(const HubError& error) {
  std::unordered_map<int32_t, Pending> pending;
  {
    std::lock_guard lock(mutex_);
    pending.swap(pending_);
  }
  for (auto& [id, call] : pending) call.fail(error);
}

std::shared_ptr<HubSignal> RoomHubClient::DisposeAsync() {
  std::shared_ptr<HubStream> stream;
  {
    std::lock_guard lock(mutex_);
    // A repeated call, or one after the stream has ended, gets the same signal and closes nothing
    // twice.
    if (disposed_) return disconnected_;
    // Set before the pending calls are failed: Invoke checks it under the same lock, so no new
    // entry can slip in behind the sweep.
    disposed_ = true;
    stream = stream_;
  }
  FailAllPending(HubError{HubStatus::Cancelled, "disposed", "The hub client has been disposed"});
  // With a stream, OnStreamDone completes the signal once the stream is over. Without one that
  // never comes, so it is completed here.
  if (stream)
    stream->Close(options_.disposeCap);
  else
    disconnected_->Complete(true);
  return disconnected_;
}

// Runs for a requested close as well as for a lost connection. After DisposeAsync the sweep finds
// pending_ already empty, and those calls keep their Cancelled error.
void RoomHubClient::OnStreamDone(const grpc::Status& status) {
  // CANCELLED is the status a stream cancelled by this side ends with, so it is not worth a
  // warning.
  if (!status.ok() && status.error_code() != grpc::StatusCode::CANCELLED)
    Log("Hub stream ended: " + std::to_string(status.error_code()) + " " + LogText::Printable(status.error_message()));
  {
    std::lock_guard lock(mutex_);
    disposed_ = true;
  }
  FailAllPending(HubError{HubStatus::Unavailable, "stream ended", "The hub stream has ended"});
  // Completed last, so waiters wake after the calls left in pending_ have been failed.
  disconnected_->Complete(true);
}

void RoomHubClient::Log(const std::string& text) const {
  if (options_.log)
    options_.log(text);
  else
    engine::Log::Warning(text);
}

// One-way face.

template <class R, class Args>
std::shared_ptr<HubCall<R>> RoomHubClient::FireAndForgetClient::Send(int32_t methodId, const Args& args, R empty) {
  auto call = std::make_shared<HubCall<R>>();
  std::shared_ptr<HubStream> stream;
  {
    std::lock_guard lock(parent_.mutex_);
    // stream stays null both after disposal and before Connect, and the check below then skips the
    // write.
    if (!parent_.disposed_) stream = parent_.stream_;
  }
  auto written = [call, empty](bool ok) {
    if (ok)
      call->Complete(empty);
    else
      call->Fail(HubError{HubStatus::Unavailable, "write failed", "The request could not be sent"});
  };
  if (!stream || !stream->Write(HubFrame::OneWayRequest(methodId, args), written))
    call->Fail(HubError{HubStatus::Cancelled, "disposed", "The hub client has been disposed"});
  return call;
}

std::shared_ptr<HubCall<JoinResult>> RoomHubClient::FireAndForgetClient::Join(Text generateId, int32_t platform,
                                                                              Text ver, Text name) {
  return Send(MethodId::Join, JoinArgs(std::move(generateId), platform, std::move(ver), std::move(name)),
              JoinResult());
}

std::shared_ptr<HubCall<JoinResult>> RoomHubClient::FireAndForgetClient::FriendCreateOrJoin(
    Text generateId, int32_t platform, Text ver, Text name, bool isCreate, Text password) {
  return Send(MethodId::FriendCreateOrJoin,
              FriendCreateOrJoinArgs(std::move(generateId), platform, std::move(ver), std::move(name), isCreate,
                                     std::move(password)),
              JoinResult());
}

std::shared_ptr<HubCall<bool>> RoomHubClient::FireAndForgetClient::Leave(Text roomId, Text generateId,
                                                                         int32_t platform) {
  // The false here is only the empty value: it means the frame was written, not that the hub
  // refused.
  return Send(MethodId::Leave, LeaveArgs(std::move(roomId), std::move(generateId), platform), false);
}

std::shared_ptr<HubCall<std::optional<GamePack>>> RoomHubClient::FireAndForgetClient::Ready(Text roomId,
                                                                                            Text generateId,
                                                                                            int32_t platform,
                                                                                            bool requestInit) {
  return Send(MethodId::Ready, ReadyArgs(std::move(roomId), std::move(generateId), platform, requestInit),
              std::optional<GamePack>());
}

std::shared_ptr<HubCall<bool>> RoomHubClient::FireAndForgetClient::CheckAlive(Text generateId, int32_t platform) {
  return Send(MethodId::CheckAlive, CheckAliveArgs(std::move(generateId), platform), false);
}

std::shared_ptr<HubCall<bool>> RoomHubClient::FireAndForgetClient::Act(Text roomId, Text generateId,
                                                                       int32_t platform,
                                                                       std::optional<Chess::Command> command) {
  return Send(MethodId::Act, ActArgs(std::move(roomId), std::move(generateId), platform, std::move(command)), false);
}

// The parent owns the stream and its disconnect signal, so ending or awaiting the stream goes
// through the parent.
IRoomHub& RoomHubClient::FireAndForgetClient::FireAndForget() {
  throw std::logic_error("FireAndForget is not supported on the one-way client");
}
std::shared_ptr<HubSignal> RoomHubClient::FireAndForgetClient::DisposeAsync() {
  throw std::logic_error("DisposeAsync is not supported on the one-way client");
}
std::shared_ptr<HubSignal> RoomHubClient::FireAndForgetClient::WaitForDisconnect() {
  throw std::logic_error("WaitForDisconnect is not supported on the one-way client");
}

}  // namespace ServiceDefinition
