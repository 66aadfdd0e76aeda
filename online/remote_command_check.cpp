/*
 * Judges an opponent's command against the current board before OnlineGameManager applies it. Both
 * checks return the first reason found, or an empty text for acceptance, and they run from cheap
 * to costly, with each test making the next one's reads valid. The remaining time in data[0] is
 * not judged here; the caller clamps it.
 */
#include "online/remote_command_check.h"

#include <algorithm>
#include <cstdlib>

#include "play/piece_manager.h"

namespace RemoteCommandCheck {

namespace {

constexpr size_t MoveValues = 7;
constexpr size_t PromotionValues = 2;

std::string TurnRefusal(const PieceManager& pm) {
  if (pm.gameSet) return "the game has ended";
  // White() is the local side's colour: if it is true while whiteTurn is true, the local player is
  // to move and the command is refused.
  if (pm.whiteTurn == pm.White()) return "it is not the opponent's turn";
  return "";
}

}  // namespace

std::string MoveRefusal(PieceManager& pm, const std::vector<int32_t>& data) {
  // Must come first, since the code below and ApplyMove index up to data[6]. Extra values are
  // tolerated.
  if (data.size() < MoveValues) return "a move needs 7 values, got " + std::to_string(data.size());
  if (std::string turn = TurnRefusal(pm); !turn.empty()) return turn;
  if (pm.stopTurn || pm.promotionPiece) return "a promotion is waiting for its choice";
  const int x = data[1], y = data[2], tx = data[3], ty = data[4];
  // Both squares are checked before either is used for a board lookup.
  if (PieceManager::CheckMassOut(x, y) || PieceManager::CheckMassOut(tx, ty)) return "a square off the board";
  Piece* piece = pm.GetPieceFromXY(x, y);
  if (!piece) return "no piece stands on the origin";
  if (piece->isPlayer != pm.whiteTurn) return "the piece is not one of the side to move";
  std::vector<Point> targets = pm.TargetsOf(piece);
  bool legal = std::any_of(targets.begin(), targets.end(), [&](const Point& p) { return p.x == tx && p.y == ty; });
  if (!legal) return "the rules do not offer that square to the piece";
  // The controller takes the move's kind from these flags, so they must match the squares.
  bool enpassant = piece->pieceType == ChessPieceType::Pawn && tx != x && !pm.GetPieceFromXY(tx, ty);
  // A king going from x 4 to x 6 moves two files, so its castling flag must be 1; from 4 to 5 it
  // must not be.
  bool castling = piece->pieceType == ChessPieceType::King && std::abs(tx - x) == 2;
  // Only 1 counts as set, the same reading ApplyMove uses when it passes the flags on.
  if ((data[5] == 1) != enpassant || (data[6] == 1) != castling) return "the en-passant or castling flag is wrong";
  return "";
}

std::string PromotionRefusal(const PieceManager& pm, const std::vector<int32_t>& data) {
  if (data.size() < PromotionValues) return "a promotion needs 2 values, got " + std::to_string(data.size());
  if (std::string turn = TurnRefusal(pm); !turn.empty()) return turn;
  // The reverse of the test in MoveRefusal: while a promotion waits, it is accepted and a move is
  // not.
  if (!pm.stopTurn || !pm.promotionPiece) return "no promotion is waiting";
  auto type = static_cast<ChessPieceType>(data[1]);
  // Listing the permitted kinds also refuses a number that matches no piece kind at all.
  if (type != ChessPieceType::Rook && type != ChessPieceType::Knight && type != ChessPieceType::Bishop &&
      type != ChessPieceType::Queen)
    return "a pawn cannot become that piece";
  return "";
}

}  // namespace RemoteCommandCheck
