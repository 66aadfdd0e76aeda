// Every hub call and push is named on the wire by the FNV-1a 32-bit hash of its method name,
// read as a signed 32-bit integer, so both ends derive the same numbers from the names alone.
#pragma once

#include <cstdint>
#include <string_view>

namespace ServiceDefinition {

constexpr int32_t MethodIdOf(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

namespace MethodId {
// IRoomHub, client to server, in slot order.
inline constexpr int32_t Join = MethodIdOf("Join");
inline constexpr int32_t FriendCreateOrJoin = MethodIdOf("FriendCreateOrJoin");
inline constexpr int32_t Leave = MethodIdOf("Leave");
inline constexpr int32_t Ready = MethodIdOf("Ready");
inline constexpr int32_t CheckAlive = MethodIdOf("CheckAlive");
inline constexpr int32_t Act = MethodIdOf("Act");
// IRoomHubReceiver, server to client.
inline constexpr int32_t OnJoin = MethodIdOf("OnJoin");
inline constexpr int32_t OnAct = MethodIdOf("OnAct");
inline constexpr int32_t OnCheckAlive = MethodIdOf("OnCheckAlive");
}  // namespace MethodId

// The one gRPC method that carries every frame, in both directions.
inline constexpr const char* kConnectMethod = "/IRoomHub/Connect";

}  // namespace ServiceDefinition
