// The HTTP/2 channel to a gRPC server. The hub listens for plaintext HTTP/2, so the channel has
// no TLS; a hub deployed with TLS would change only the credentials here.
#pragma once

#include <memory>
#include <string>

#include <grpcpp/grpcpp.h>

namespace net {

// Keeps gRPC's library up for the rest of the process. Without it gRPC shuts itself down
// whenever its last object goes and starts again with the next, and that restart races with
// the callback threads of the previous round.
void KeepGrpcInitialized();
// "host:port", with IPv6 literals bracketed.
std::string GrpcTarget(const std::string& host, int port);
std::shared_ptr<grpc::Channel> CreatePlaintextChannel(const std::string& host, int port);
// "Idle", "Connecting", "Ready", "TransientFailure" or "Shutdown".
const char* ConnectivityStateName(grpc_connectivity_state state);

}  // namespace net
