#include "platform/net/grpc_channel.h"

#include <grpc/grpc.h>

#include <grpcpp/generic/generic_stub.h>

#include <chrono>
#include <mutex>

namespace net {

// gRPC's callback threads belong to a shared completion queue that lives while any channel or
// server uses it. A stream that ends releases its channel on one of those threads; were that the
// last user, the thread would tear down its own queue. One idle channel that has made a callback
// call holds the queue for the life of the process; it is never destroyed (a static's destructor
// would run after gRPC's own shut-down), and held in a static so it is not a leak.
void KeepGrpcInitialized() {
  static std::once_flag once;
  static std::shared_ptr<grpc::Channel>* keeper = nullptr;
  std::call_once(once, [] {
    grpc_init();
    keeper = new std::shared_ptr<grpc::Channel>(
        grpc::CreateChannel("unix:/nonexistent/chess-grpc-keeper", grpc::InsecureChannelCredentials()));
    auto* context = new grpc::ClientContext;
    context->set_deadline(std::chrono::system_clock::now());
    grpc::Slice empty(std::string{});
    auto* request = new grpc::ByteBuffer(&empty, 1);
    auto* response = new grpc::ByteBuffer;
    grpc::GenericStub(*keeper).UnaryCall(context, "/keeper/Hold", grpc::StubOptions(), request, response,
                                         [context, request, response](const grpc::Status&) {
                                           delete context;
                                           delete request;
                                           delete response;
                                         });
  });
}

std::string GrpcTarget(const std::string& host, int port) {
  bool ipv6 = !host.empty() && host.find(':') != std::string::npos && host.front() != '[';
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::shared_ptr<grpc::Channel> CreatePlaintextChannel(const std::string& host, int port) {
  KeepGrpcInitialized();
  return grpc::CreateChannel(GrpcTarget(host, port), grpc::InsecureChannelCredentials());
}

const char* ConnectivityStateName(grpc_connectivity_state state) {
  switch (state) {
    case GRPC_CHANNEL_IDLE: return "Idle";
    case GRPC_CHANNEL_CONNECTING: return "Connecting";
    case GRPC_CHANNEL_READY: return "Ready";
    case GRPC_CHANNEL_TRANSIENT_FAILURE: return "TransientFailure";
    case GRPC_CHANNEL_SHUTDOWN: return "Shutdown";
  }
  return "Unknown";
}

}  // namespace net
