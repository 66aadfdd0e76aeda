// The hub contract as the game sees it: six calls to the hub (IRoomHub) and three pushes from it
// (IRoomHubReceiver). Every call returns at once with its pending completion.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "online/chess_command.h"
#include "online/hub_call.h"
#include "online/hub_records.h"

namespace ServiceDefinition {

class IRoomHubReceiver {
 public:
  virtual ~IRoomHubReceiver() = default;
  virtual void OnJoin(std::optional<JoinResponse> response) = 0;
  virtual void OnAct(std::optional<ActResponse> response) = 0;
  virtual void OnCheckAlive() = 0;
};

class IRoomHub {
 public:
  virtual ~IRoomHub() = default;
  virtual std::shared_ptr<HubCall<JoinResult>> Join(Text generateId, int32_t platform, Text ver, Text name) = 0;
  virtual std::shared_ptr<HubCall<JoinResult>> FriendCreateOrJoin(Text generateId, int32_t platform, Text ver,
                                                                  Text name, bool isCreate, Text password) = 0;
  virtual std::shared_ptr<HubCall<bool>> Leave(Text roomId, Text generateId, int32_t platform) = 0;
  // The pack is none when the hub answers nil.
  virtual std::shared_ptr<HubCall<std::optional<GamePack>>> Ready(Text roomId, Text generateId, int32_t platform,
                                                                  bool requestInit) = 0;
  virtual std::shared_ptr<HubCall<bool>> CheckAlive(Text generateId, int32_t platform) = 0;
  virtual std::shared_ptr<HubCall<bool>> Act(Text roomId, Text generateId, int32_t platform,
                                             std::optional<Chess::Command> command) = 0;
  virtual IRoomHub& FireAndForget() = 0;
  // Ends the stream; done once the receive loop has ended. Never blocks.
  virtual std::shared_ptr<HubSignal> DisposeAsync() = 0;
  // Done once the stream has ended and the client is disposed, however that came about.
  virtual std::shared_ptr<HubSignal> WaitForDisconnect() = 0;
};

}  // namespace ServiceDefinition
