/*
 * Builds room members, fills in default names and forms member ids; members made from one another
 * share a single GameStatus.
 */
#include "online/hub_records.h"

namespace ServiceDefinition {

RoomMember::RoomMember(Text roomId, Text generateId, int32_t platform, int32_t userId, Text ver, int32_t playerId,
                       Text name, std::shared_ptr<GameStatus> gameStatus_)
    : RoomId(std::move(roomId)), GenerateId(std::move(generateId)), Platform(platform), UserId(userId),
      Ver(std::move(ver)), PlayerId(playerId), Name(std::move(name)), gameStatus(std::move(gameStatus_)) {
  // A null or empty name becomes a guest name: player 1 is "ゲスト 1".
  if (!Name || Name->empty()) Name = "ゲスト " + std::to_string(playerId);
}

// Unlike the constructor above, this one keeps an empty or null name as given.
RoomMember::RoomMember(Text roomId, int32_t playerId, Text name, std::shared_ptr<GameStatus> gameStatus_)
    : RoomId(std::move(roomId)), GenerateId(""), Platform(-1), UserId(-1), Ver(""), PlayerId(playerId),
      Name(std::move(name)), gameStatus(std::move(gameStatus_)) {}

RoomMember RoomMember::Create() { return Create(Text("")); }

RoomMember RoomMember::Create(Text roomId) {
  // The empty name passes through the guest rule, giving "ゲスト -1".
  return RoomMember(std::move(roomId), "", 0, 0, "", -1, "", std::make_shared<GameStatus>());
}

RoomMember RoomMember::Create(const RoomMember& rm, int32_t playerId) {
  // Only the pointer to the status is copied, so a change made through either member shows in
  // both.
  return RoomMember(rm.RoomId, rm.GenerateId, rm.Platform, rm.UserId, rm.Ver, playerId, rm.Name, rm.gameStatus);
}

std::string RoomMember::ConvertMemberId(const Text& generateId, int32_t platform) {
  // A null id reads as empty text, so on platform 1 both give "_1".
  return generateId.value_or("") + "_" + std::to_string(platform);
}

void RoomMember::SetConnectionId(const std::string& id) {
  if (gameStatus) gameStatus->connectionId = id;
}

}  // namespace ServiceDefinition
