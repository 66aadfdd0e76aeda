/*
 * Builds a command's readable text in layers, with ToString adding sender and turn to
 * GetDataString, which takes the kind's label from CommandTypeName, and matches two commands by
 * content.
 */
#include "online/chess_command.h"

#include <algorithm>

namespace Chess {

std::string CommandTypeName(CommandType type) {
  switch (type) {
    case CommandType::GameStart: return "GameStart";
    case CommandType::Move: return "Move";
    case CommandType::Promotion: return "Promotion";
    case CommandType::Resign: return "Resign";
    case CommandType::Retry: return "Retry";
    case CommandType::Disconnect: return "Disconnect";
  }
  // The wire keeps any 32-bit number as a kind, so a 9 ends up here and prints as "9".
  return std::to_string(static_cast<int32_t>(type));
}

std::string Command::GetDataString() const {
  std::string text = "[type]" + CommandTypeName(type) + " [data]";
  if (data) {
    for (size_t i = 0; i < data->size(); ++i) {
      if (i > 0) text += ",";
      text += std::to_string((*data)[i]);
    }
  }
  return text;
}

std::string Command::ToString() const {
  return "[playerId]" + std::to_string(playerId) + " [turn]" + std::to_string(turn) + " " + GetDataString();
}

bool Command::ReceiverEqual(const Command& other) const {
  if (playerId != other.playerId || turn != other.turn || type != other.type) return false;
  // A null list matches nothing, not even another null; two empty lists do match, as all_of is
  // true on an empty range.
  if (!data || !other.data || data->size() != other.data->size()) return false;
  return std::all_of(data->begin(), data->end(), [&](int32_t v) {
    return std::find(other.data->begin(), other.data->end(), v) != other.data->end();
  });
}

}  // namespace Chess
