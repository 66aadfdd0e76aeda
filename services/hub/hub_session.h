// One client stream on the hub's side. Writes queue behind the one in flight; Close ends the
// stream once the queue has drained. The session keeps itself alive until gRPC is done with it.
//
// What one stream can make the hub hold is bounded: while its unsent replies pass the options'
// byte cap the hub reads nothing more from it (its frames wait in the transport, whose window
// is bounded), a stream that stays past the cap too long is ended, and a frame that would take
// the backlog past twice the cap ends it at once. A stream that is ended while a write hangs
// (the client reads nothing) is cancelled, so its buffers go with it.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include "services/hub/hub_rooms.h"

namespace hub {

class HubServer;

class HubSession : public grpc::ServerGenericBidiReactor, public std::enable_shared_from_this<HubSession> {
 public:
  HubSession(HubServer* server, grpc::CallbackServerContext* context)
      : server_(server), context_(context), address_(PeerAddress(context->peer())) {}
  // The client's network address without its port ("ipv4:10.0.0.7:51234" is "ipv4:10.0.0.7").
  static std::string PeerAddress(const std::string& peer);
  const std::string& Address() const { return address_; }
  // Registers with the server and starts reading; a hub at its stream cap refuses the stream.
  void Begin();
  void Send(std::string frame);
  // Ends the stream after what is queued (the client closed its side, or the stream broke).
  void Close(grpc::Status status = grpc::Status::OK);
  // Ends the stream now: what is not yet written is dropped, and a write that hangs is given
  // the options' grace before the call is cancelled (at once when cancelNow).
  void End(grpc::Status status, bool cancelNow = false);
  // Run by the hub's timer: ends a stream stalled past the limit, cancels a hanging end.
  void Check(Clock::time_point now);
  size_t UnsentBytes();
  bool ReadPaused();

  void OnReadDone(bool ok) override;
  void OnWriteDone(bool ok) override;
  void OnDone() override;
  void OnCancel() override {}

 private:
  struct Outgoing {
    grpc::ByteBuffer buffer;
    size_t bytes;
  };
  // Whether the stream can be finished now; marks it finished if so.
  bool TakeFinishLocked();
  void Cancel();
  const HubOptions& Options() const;

  HubServer* server_;
  grpc::CallbackServerContext* context_;
  const std::string address_;
  SessionId id_ = 0;
  grpc::ByteBuffer incoming_;
  std::mutex mutex_;
  std::deque<Outgoing> queue_;
  size_t unsentBytes_ = 0;
  bool writing_ = false;
  bool readPaused_ = false;  // no read outstanding while the backlog is past the cap
  std::optional<Clock::time_point> pausedSince_;
  bool closing_ = false;
  std::optional<Clock::time_point> endingSince_;  // ended with a write still in flight
  bool cancelling_ = false;  // TryCancel is running; Finish waits for it
  bool cancelled_ = false;
  bool finished_ = false;
  grpc::Status status_;
  std::shared_ptr<HubSession> self_;
};

}  // namespace hub
