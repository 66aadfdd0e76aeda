// The turn as the hub keeps it. The hub does not check the rules (the receiving game does); it
// only refuses a command from the seat that is not to move, so a peer cannot push moves out of
// turn through it.
#include "services/hub/hub_rooms.h"

namespace hub {

namespace {

constexpr uint64_t Bit(int32_t x, int32_t y) { return uint64_t{1} << (x + 8 * y); }

// Both sides' pawns on their second ranks.
constexpr uint64_t kStartPawns = (uint64_t{0xff} << 8) | (uint64_t{0xff} << 48);

}  // namespace

void HubRooms::Turn::NewGame() {
  toMove = whiteSeat;
  promoting = false;
  pawns = kStartPawns;
}

// data has been checked to have the command's shape.
bool HubRooms::TakeTurn(Turn& turn, int32_t seat, Chess::CommandType type, const std::vector<int32_t>& data) {
  if (seat != turn.toMove) return false;
  if (type == Chess::CommandType::Promotion) {
    if (!turn.promoting) return false;
    turn.promoting = false;
    turn.toMove = 1 - seat;
    return true;
  }
  if (turn.promoting) return false;
  const int32_t x = data[1], y = data[2], tx = data[3], ty = data[4];
  const bool pawn = (turn.pawns & Bit(x, y)) != 0;
  turn.pawns &= ~(Bit(x, y) | Bit(tx, ty));
  // En passant takes the pawn beside the origin, on the target's file.
  if (data[5] == 1) turn.pawns &= ~Bit(tx, y);
  const int32_t lastRank = seat == turn.whiteSeat ? 7 : 0;
  if (pawn && ty == lastRank) {
    turn.promoting = true;
    return true;
  }
  if (pawn) turn.pawns |= Bit(tx, ty);
  turn.toMove = 1 - seat;
  return true;
}

}  // namespace hub
