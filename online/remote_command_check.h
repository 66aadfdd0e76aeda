// What the opponent's commands must satisfy before they touch the board: a forged or stale
// command from the other device, or one the hub let through short, is refused with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PieceManager;

namespace RemoteCommandCheck {

// Why this Move cannot be played now; empty when it can. It is played only on the opponent's
// turn, by a live piece of the side to move, onto a square the rules offer that piece, with the
// en-passant and castling flags that square really means, before the end and with no promotion
// waiting.
std::string MoveRefusal(PieceManager& pm, const std::vector<int32_t>& data);
// Why this Promotion cannot be taken now; empty when it can: the opponent's pawn must be waiting
// for its choice, and the choice must be a piece a pawn may become.
std::string PromotionRefusal(const PieceManager& pm, const std::vector<int32_t>& data);

}  // namespace RemoteCommandCheck
