// The factory of the hub client, registered once by a load hook before the first scene. The
// room client connects through StreamingHubClient, which finds the client type here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <grpcpp/grpcpp.h>

#include "online/room_hub_client.h"

namespace ServiceDefinition {

class HubClientInitializer {
 public:
  using Factory = std::function<std::shared_ptr<RoomHubClient>(std::shared_ptr<grpc::ChannelInterface> channel,
                                                               std::string host, HubConnectOptions options)>;
  // Also enters the hub's records in the app's formatter table. A second call does nothing.
  static void Register();
  static bool isRegistered();
  // The registered factory; empty before Register.
  static Factory RegisteredFactory();
  // How many times a factory was stored, for checking that Register stores it once.
  static int RegistrationCount();
};

class StreamingHubClient {
 public:
  // Builds the registered client on channel and starts its duplex call and receive loop at once.
  // Throws std::runtime_error when no factory has been registered.
  static std::shared_ptr<IRoomHub> Connect(std::shared_ptr<grpc::ChannelInterface> channel,
                                           std::weak_ptr<IRoomHubReceiver> receiver, std::string host = "",
                                           HubConnectOptions options = {});
};

}  // namespace ServiceDefinition
