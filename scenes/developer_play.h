#pragma once

// Developer entries for trying online play without hands: once the title is up, start a random
// match or create or join a friend room; in the online game, play a fixed list of moves for the
// local colour whenever it is this player's turn, by the same two touches a player makes (the
// piece's square, then the target square). Two such games against one hub play a whole match.
//
//   chess-game --online create:ABC123 --moves e2e4,e7e5,d1h5,b8c6,f1c4,g8f6,h5f7
//
// The list holds both sides' moves in order; each game plays those of its own colour. A move
// that cannot be played where the list says stops the list with an error line. When the game
// ends, one line tells the outcome: "Developer play: game over: Checkmate, white won".
#include <optional>
#include <string>
#include <vector>

#include "frame/piece_kinds.h"

namespace developer_play {

struct OnlineEntry {
  bool isFriend = false;
  bool isCreate = false;
  std::string code;
};

// A move in coordinates: file and rank 0..7 (a1 is 0,0).
struct ListedMove {
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  std::optional<ChessPieceType> promotion;
  std::string text;
};

// "random", "create:CODE" or "join:CODE"; nullopt otherwise (an empty code too).
std::optional<OnlineEntry> ParseOnline(const std::string& text);
// Comma-separated moves such as "e2e4" or "e7e8q" (q, r, b or n); nullopt when any is malformed.
std::optional<std::vector<ListedMove>> ParseMoves(const std::string& text);

// Puts the driver on a persistent object once the first scene is up. With quitAfterEnd the game
// quits a few seconds after an online game has ended, long enough for its last move to reach the
// other player before the stream closes.
void Install(std::optional<OnlineEntry> online, std::vector<ListedMove> moves, bool quitAfterEnd);

}  // namespace developer_play
