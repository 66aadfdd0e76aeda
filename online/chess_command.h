// The one message of the in-game exchange: who sent it, a turn number, its values and its kind.
// On the wire a command is [playerId, turn, data, type]; a null command is nil and a null list
// is nil, which is not the same as an empty list (Resign carries an empty one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "servicekit/records/wire.h"

namespace Chess {

enum class CommandType : int32_t {
  GameStart = 0,
  Move = 1,
  Promotion = 2,
  Resign = 3,
  Retry = 4,
  Disconnect = 5,
};

// The kind's name, or its number for a value that names no kind.
std::string CommandTypeName(CommandType type);

class Command {
 public:
  Command() = default;
  Command(int32_t playerId_, int32_t turn_, std::optional<std::vector<int32_t>> data_, CommandType type_)
      : playerId(playerId_), turn(turn_), data(std::move(data_)), type(type_) {}

  // "[playerId]1 [turn]0 [type]Move [data]2950,4,6,4,4,0,0"
  std::string ToString() const;
  std::string GetDataString() const;
  Command Clone() const { return *this; }
  // Same sender, turn and kind, and every value of this list found somewhere in the other's.
  bool ReceiverEqual(const Command& other) const;

  int32_t playerId = 0;
  int32_t turn = 0;
  std::optional<std::vector<int32_t>> data;
  CommandType type = CommandType::GameStart;
};

struct CommandTypeFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, CommandType v) {
    p.pack_int32(static_cast<int32_t>(v));
  }
  // Any 32-bit number is kept, named or not.
  static void Deserialize(const msgpack::object& o, CommandType& v) { v = static_cast<CommandType>(o.as<int32_t>()); }
};

struct CommandFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const Command& v) {
    p.pack_array(4);
    p.pack_int32(v.playerId);
    p.pack_int32(v.turn);
    p.pack(v.data);
    CommandTypeFormatter::Serialize(p, v.type);
  }
  static void Deserialize(const msgpack::object& o, Command& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.playerId);
    e.Read(1, v.turn);
    e.Read(2, v.data);
    int32_t type = static_cast<int32_t>(v.type);
    e.Read(3, type);
    v.type = static_cast<CommandType>(type);
  }
};

}  // namespace Chess

TARVO_WIRE_FORMATTER(Chess::CommandType, Chess::CommandTypeFormatter)
TARVO_WIRE_FORMATTER(Chess::Command, Chess::CommandFormatter)
