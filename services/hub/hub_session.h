// One client stream on the hub's side. Writes queue behind the one in flight; Close ends the
// stream once the queue has drained. The session keeps itself alive until gRPC is done with it.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include "services/hub/hub_rooms.h"

namespace hub {

class HubServer;

class HubSession : public grpc::ServerGenericBidiReactor, public std::enable_shared_from_this<HubSession> {
 public:
  explicit HubSession(HubServer* server) : server_(server) {}
  // Registers with the server and starts reading.
  void Begin();
  void Send(std::string frame);
  void Close(grpc::Status status = grpc::Status::OK);

  void OnReadDone(bool ok) override;
  void OnWriteDone(bool ok) override;
  void OnDone() override;
  void OnCancel() override {}

 private:
  HubServer* server_;
  SessionId id_ = 0;
  grpc::ByteBuffer incoming_;
  std::mutex mutex_;
  std::deque<grpc::ByteBuffer> queue_;
  bool writing_ = false;
  bool closing_ = false;
  bool finished_ = false;
  grpc::Status status_;
  std::shared_ptr<HubSession> self_;
};

}  // namespace hub
