#include "platform/net/grpc_channel.h"

namespace net {

std::string GrpcTarget(const std::string& host, int port) {
  bool ipv6 = !host.empty() && host.find(':') != std::string::npos && host.front() != '[';
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::shared_ptr<grpc::Channel> CreatePlaintextChannel(const std::string& host, int port) {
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
