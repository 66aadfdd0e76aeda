// The records of the hub contract. Each travels as a MessagePack array whose element index is
// the field's key; fields without a key stay on their own side. RoomMember and JoinResult are
// value records (nil is an error where one is expected); the others are class records, held as
// std::optional, and nil reads as none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/chess_command.h"
#include "online/game_status.h"
#include "online/wire_float.h"
#include "servicekit/records/wire.h"

namespace ServiceDefinition {

// These values are the wire numbers, so renumbering them breaks the other side. With int32_t as
// the fixed base, a number outside the list survives the casts below: a 7 stays 7 and raises no
// error.
enum class KyokuState : int32_t {
  Ready = 0,
  Playing = 1,
  Shukyoku = 2,  // the game has ended
};

// Reading nil where a value record is expected.
class StructNilError : public std::runtime_error {
 public:
  StructNilError() : std::runtime_error("typecode is null, struct not supported") {}
};

using Text = std::optional<std::string>;

// One seat in a room. Only RoomId, PlayerId, Name and gameStatus travel, so sending another field
// means changing both halves of RoomMemberFormatter and the four-argument constructor together.
struct RoomMember {
  // The all-zero member: no texts, seat 0, no status.
  RoomMember() = default;
  // An empty name becomes "ゲスト {playerId}".
  RoomMember(Text roomId, Text generateId, int32_t platform, int32_t userId, Text ver, int32_t playerId, Text name,
             std::shared_ptr<GameStatus> gameStatus_);
  // What the wire carries; the rest is "" or -1, and the name stays as it came.
  RoomMember(Text roomId, int32_t playerId, Text name, std::shared_ptr<GameStatus> gameStatus_);

  static RoomMember Create();
  static RoomMember Create(Text roomId);
  static RoomMember Create(const RoomMember& rm, int32_t playerId);
  static std::string ConvertMemberId(const Text& generateId, int32_t platform);

  // Ids below zero are CPU players and zero is unset. UserId does not travel, so on a member read
  // from the wire this says nothing about the id the sender held.
  bool IsCPU() const { return UserId < 0; }
  bool IsDefault() const { return UserId == 0; }
  std::string MemberId() const { return ConvertMemberId(GenerateId, Platform); }
  void SetConnectionId(const std::string& id);

  Text RoomId;
  Text GenerateId;
  int32_t Platform = 0;
  int32_t UserId = 0;
  Text Ver;
  int32_t PlayerId = 0;
  Text Name;
  // Copies of a member share this one status, so a change made through one copy shows in the
  // others. It may be null.
  std::shared_ptr<GameStatus> gameStatus;
};

// Outcome of a join, with no success flag of its own: NetworkManagerCustom takes a missing or
// empty RoomMember.RoomId as a failed join, and then uses IsSamePassword to choose the friend-room
// error text.
struct JoinResult {
  JoinResult() = default;
  JoinResult(::ServiceDefinition::RoomMember roomMember, bool isHost, bool isSamePassword, Text hostName)
      : RoomMember(std::move(roomMember)), IsHost(isHost), IsSamePassword(isSamePassword),
        HostName(std::move(hostName)) {}

  // The joining user's own member record.
  ::ServiceDefinition::RoomMember RoomMember;
  bool IsHost = false;
  bool IsSamePassword = false;
  Text HostName;
};

using MemberList = std::optional<std::vector<RoomMember>>;
using CommandVector = std::optional<std::vector<std::optional<Chess::Command>>>;

// No list and an empty list are different values here. NetworkManagerCustom ignores the first; in
// a list it counts the members with PlayerId >= 0, and two or more make the match.
class JoinResponse {
 public:
  JoinResponse() = default;
  explicit JoinResponse(MemberList members) : members_(std::move(members)) {}
  virtual ~JoinResponse() = default;
  // Declaring the copy operations leaves the class without move operations, so moving a
  // JoinResponse copies its member list. The same holds for GamePack and ActResponse.
  JoinResponse(const JoinResponse&) = default;
  JoinResponse& operator=(const JoinResponse&) = default;

  virtual const MemberList& Members() const { return members_; }
  virtual void SetMembers(MemberList value) { members_ = std::move(value); }

 private:
  MemberList members_;
};

class GamePack {
 public:
  GamePack() = default;
  GamePack(KyokuState state, float onePlayTime, MemberList members)
      : state_(state), onePlayTime_(onePlayTime), members_(std::move(members)) {}
  virtual ~GamePack() = default;
  GamePack(const GamePack&) = default;
  GamePack& operator=(const GamePack&) = default;

  KyokuState State() const { return state_; }
  float OnePlayTime() const { return onePlayTime_; }
  virtual const MemberList& Members() const { return members_; }
  virtual void SetMembers(MemberList value) { members_ = std::move(value); }

 private:
  KyokuState state_ = KyokuState::Ready;
  float onePlayTime_ = 0;
  MemberList members_;
};

// An entry of the command list may itself be none, while a nil entry in the member list throws,
// because RoomMember is a value record.
class ActResponse {
 public:
  ActResponse() = default;
  ActResponse(MemberList members, CommandVector commands)
      : members_(std::move(members)), commandList_(std::move(commands)) {}
  virtual ~ActResponse() = default;
  ActResponse(const ActResponse&) = default;
  ActResponse& operator=(const ActResponse&) = default;

  virtual const MemberList& Members() const { return members_; }
  virtual void SetMembers(MemberList value) { members_ = std::move(value); }
  virtual const CommandVector& CommandList() const { return commandList_; }
  virtual void SetCommandList(CommandVector value) { commandList_ = std::move(value); }

 private:
  MemberList members_;
  CommandVector commandList_;
};

namespace Wire {
// Value records call this before any element is read, so nil ends in StructNilError and not in a
// default record.
inline void NotNil(const msgpack::object& o) {
  if (o.is_nil()) throw StructNilError();
}
template <class T>
T ReadEnum(const Tarvo3::Mvc::Core::Wire::Elements& e, uint32_t index, T fallback) {
  // Starts at the fallback, which is therefore the result when Read leaves value as it is. The
  // cast back does no range check.
  int32_t value = static_cast<int32_t>(fallback);
  e.Read(index, value);
  return static_cast<T>(value);
}
}  // namespace Wire

struct RoomMemberFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const RoomMember& v) {
    // The count must equal the number of values packed after it, or the reader takes what follows
    // for the wrong field. A member with no room id, seat 1 and the name "Ann" goes out as nil, 1,
    // "Ann" and then the status.
    p.pack_array(4);
    p.pack(v.RoomId);
    p.pack_int32(v.PlayerId);
    p.pack(v.Name);
    GameStatusFormatter::Serialize(p, v.gameStatus.get());
  }
  static void Deserialize(const msgpack::object& o, RoomMember& v) {
    Wire::NotNil(o);
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    // Locals take the values first, so a read that throws leaves v as it was. Their initial values
    // stand for whatever Read does not change.
    Text roomId;
    int32_t playerId = 0;
    Text name;
    std::shared_ptr<GameStatus> status;
    e.Read(0, roomId);
    e.Read(1, playerId);
    e.Read(2, name);
    e.Read(3, status);
    v = RoomMember(std::move(roomId), playerId, std::move(name), std::move(status));
  }
};

struct JoinResultFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const JoinResult& v);
  static void Deserialize(const msgpack::object& o, JoinResult& v);
};

struct JoinResponseFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const JoinResponse& v);
  static void Deserialize(const msgpack::object& o, JoinResponse& v);
};

struct GamePackFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const GamePack& v);
  static void Deserialize(const msgpack::object& o, GamePack& v);
};

struct ActResponseFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const ActResponse& v);
  static void Deserialize(const msgpack::object& o, ActResponse& v);
};

}  // namespace ServiceDefinition

namespace msgpack {
// The specialisations must sit in msgpack's own versioned adaptor namespace and come before the
// first use that would instantiate the general template.
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
  namespace adaptor {
  template <>
  struct convert<ServiceDefinition::KyokuState> {
    const msgpack::object& operator()(const msgpack::object& o, ServiceDefinition::KyokuState& v) const {
      // as<int32_t>() throws msgpack::type_error when the value is not an integer or does not fit.
      v = static_cast<ServiceDefinition::KyokuState>(o.as<int32_t>());
      return o;
    }
  };
  template <>
  struct pack<ServiceDefinition::KyokuState> {
    template <class Stream>
    msgpack::packer<Stream>& operator()(msgpack::packer<Stream>& p, ServiceDefinition::KyokuState v) const {
      p.pack_int32(static_cast<int32_t>(v));
      return p;
    }
  };
  }  // namespace adaptor
}
}  // namespace msgpack

TARVO_WIRE_FORMATTER(ServiceDefinition::RoomMember, ServiceDefinition::RoomMemberFormatter)
TARVO_WIRE_FORMATTER(ServiceDefinition::JoinResult, ServiceDefinition::JoinResultFormatter)
TARVO_WIRE_FORMATTER(ServiceDefinition::JoinResponse, ServiceDefinition::JoinResponseFormatter)
TARVO_WIRE_FORMATTER(ServiceDefinition::GamePack, ServiceDefinition::GamePackFormatter)
TARVO_WIRE_FORMATTER(ServiceDefinition::ActResponse, ServiceDefinition::ActResponseFormatter)

// The formatters of records that hold other records come after every binding above, so the
// nested reads and writes find their adaptors.
namespace ServiceDefinition {

template <class Stream>
void JoinResultFormatter::Serialize(msgpack::packer<Stream>& p, const JoinResult& v) {
  // The member is nested as an array of its own, so a host in seat 0 without a HostName gives
  // [[room, 0, name, status], true, false, nil].
  p.pack_array(4);
  p.pack(v.RoomMember);
  p.pack(v.IsHost);
  p.pack(v.IsSamePassword);
  p.pack(v.HostName);
}

inline void JoinResultFormatter::Deserialize(const msgpack::object& o, JoinResult& v) {
  Wire::NotNil(o);
  Tarvo3::Mvc::Core::Wire::Elements e(o);
  RoomMember member;
  bool isHost = false;
  bool isSamePassword = false;
  Text hostName;
  e.Read(0, member);
  e.Read(1, isHost);
  e.Read(2, isSamePassword);
  e.Read(3, hostName);
  v = JoinResult(std::move(member), isHost, isSamePassword, std::move(hostName));
}

template <class Stream>
void JoinResponseFormatter::Serialize(msgpack::packer<Stream>& p, const JoinResponse& v) {
  p.pack_array(1);
  p.pack(v.Members());
}

// Class records make no NotNil call: a std::optional holder turns nil into none before it would
// convert the record.
inline void JoinResponseFormatter::Deserialize(const msgpack::object& o, JoinResponse& v) {
  Tarvo3::Mvc::Core::Wire::Elements e(o);
  MemberList members;
  e.Read(0, members);
  // Replaces the list alone, through a virtual call, where GamePack and ActResponse are assigned
  // whole.
  v.SetMembers(std::move(members));
}

template <class Stream>
void GamePackFormatter::Serialize(msgpack::packer<Stream>& p, const GamePack& v) {
  p.pack_array(3);
  // Playing goes out as 1, and ReadEnum turns it back at index 0.
  p.pack_int32(static_cast<int32_t>(v.State()));
  Wire::PackFloat32(p, v.OnePlayTime());
  p.pack(v.Members());
}

inline void GamePackFormatter::Deserialize(const msgpack::object& o, GamePack& v) {
  Tarvo3::Mvc::Core::Wire::Elements e(o);
  KyokuState state = Wire::ReadEnum(e, 0, KyokuState::Ready);
  float onePlayTime = 0;
  MemberList members;
  e.Read(1, onePlayTime);
  e.Read(2, members);
  // This picks the copy assignment, so the list is copied here even though the temporary received
  // it by move.
  v = GamePack(state, onePlayTime, std::move(members));
}

template <class Stream>
void ActResponseFormatter::Serialize(msgpack::packer<Stream>& p, const ActResponse& v) {
  p.pack_array(2);
  p.pack(v.Members());
  // The packing order fixes the keys, 0 for members and 1 for commands, so it must change together
  // with the indexes in Deserialize.
  p.pack(v.CommandList());
}

inline void ActResponseFormatter::Deserialize(const msgpack::object& o, ActResponse& v) {
  Tarvo3::Mvc::Core::Wire::Elements e(o);
  MemberList members;
  CommandVector commands;
  e.Read(0, members);
  e.Read(1, commands);
  v = ActResponse(std::move(members), std::move(commands));
}

}  // namespace ServiceDefinition
