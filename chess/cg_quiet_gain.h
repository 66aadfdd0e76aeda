// How far one quiet move of a piece can move the score: the largest and smallest change of
// material plus square bonus over every square its pattern could take it to (blocking ignored).
// Castling terms and promotions are left out (see cgQuietGainUncovered).
#pragma once

#include <array>

#include "chess/cg_bitboard.h"
#include "chess/cg_board.h"

struct cgQuietGain {
  // [code + 6][square]; a byte each, as the square bonuses are, so that the tables stay small
  // in the cache.
  std::array<std::array<std::int8_t, 64>, 13> most{};
  std::array<std::array<std::int8_t, 64>, 13> least{};
};

constexpr cgQuietGain BuildQuietGain() {
  cgQuietGain g{};
  for (int code = -6; code <= 6; ++code) {
    const int kind = code < 0 ? -code : code;
    const auto& values = cgPieceSquareValues[static_cast<std::size_t>(code + 6)];
    for (int from = 0; from < 64; ++from) {
      int most = 0, least = 0;
      auto consider = [&](int to) {
        const int d = values[static_cast<std::size_t>(to)] - values[static_cast<std::size_t>(from)];
        most = d > most ? d : most;
        least = d < least ? d : least;
      };
      if (kind == 1) {
        const int forward = code > 0 ? -8 : 8;
        for (int to : {from + forward, from + 2 * forward})
          if (to >= 0 && to <= 63) consider(to);
      } else if (kind == 3) {
        const auto& t = cgBits::kTables.knight[static_cast<std::size_t>(from)];
        for (int i = 0; i < t.size; ++i) consider(t.squares[static_cast<std::size_t>(i)]);
      } else if (kind >= 2) {
        for (int dir = 0; dir < 8; ++dir) {
          const auto& ray = cgBits::kTables.rays[static_cast<std::size_t>(dir)][static_cast<std::size_t>(from)];
          for (int i = 0; i < ray.size; ++i) consider(ray.squares[static_cast<std::size_t>(i)]);
        }
      }
      g.most[static_cast<std::size_t>(code + 6)][static_cast<std::size_t>(from)] = static_cast<std::int8_t>(most);
      g.least[static_cast<std::size_t>(code + 6)][static_cast<std::size_t>(from)] = static_cast<std::int8_t>(least);
    }
  }
  return g;
}

inline constexpr cgQuietGain kQuietGain = BuildQuietGain();

// The largest quiet-move gain in its side's favour of each piece code [code + 6], over every
// square: what one kind of piece can add at most, wherever it stands.
inline constexpr std::array<int, 13> kQuietGainOfKind = [] {
  std::array<int, 13> g{};
  for (std::size_t c = 0; c < 13; ++c)
    for (std::size_t f = 0; f < 64; ++f) {
      const int gain = c > 6 ? kQuietGain.most[c][f] : -kQuietGain.least[c][f];
      g[c] = gain > g[c] ? gain : g[c];
    }
  return g;
}();

// Whether a quiet move of `piece` from `from` may turn out better for its side than kQuietGain
// says. A pawn about to promote may. A king or corner rook only loses its side castling terms,
// unless an 8-bit move counter wraps back to zero (`countersFull`: one of them stands at 255).
constexpr bool cgQuietGainUncovered(int piece, int from, bool countersFull) {
  if ((piece == 1 && from >= 8 && from <= 15) || (piece == -1 && from >= 48 && from <= 55)) return true;
  if (!countersFull) return false;
  const bool corner = from == 0 || from == 7 || from == 56 || from == 63;
  return piece == 6 || piece == -6 || ((piece == 2 || piece == -2) && corner);
}

// For a white rook [0] or bishop [1] on `from`: the largest square-bonus gain among the first
// `length` squares of the ray `dir` (length 1..7). A black one's is the same loss; the queen's
// quiet moves change nothing.
struct cgRayGain {
  std::array<std::array<std::array<std::array<std::int8_t, 8>, 8>, 64>, 2> best{};
};

constexpr cgRayGain BuildRayGain() {
  cgRayGain g{};
  const cgValueModifiers::Table* tables[2] = {&cgValueModifiers::Positions_Rook, &cgValueModifiers::Positions_Bishop};
  for (int slot = 0; slot < 2; ++slot)
    for (int from = 0; from < 64; ++from)
      for (int dir = 0; dir < 8; ++dir) {
        const auto& ray = cgBits::kTables.rays[static_cast<std::size_t>(dir)][static_cast<std::size_t>(from)];
        int best = -128;
        for (int i = 0; i < ray.size; ++i) {
          const int d = (*tables[slot])[ray.squares[static_cast<std::size_t>(i)]] -
                        (*tables[slot])[static_cast<std::size_t>(from)];
          best = d > best ? d : best;
          g.best[static_cast<std::size_t>(slot)][static_cast<std::size_t>(from)][static_cast<std::size_t>(dir)]
                [static_cast<std::size_t>(i + 1)] = static_cast<std::int8_t>(best);
        }
      }
  return g;
}

inline constexpr cgRayGain kRayGain = BuildRayGain();

// The highest quiet-move weight a piece can have from `from`: for a pawn, rook, knight or bishop
// its side's largest gain in square bonus; a queen's weight depends on `from` alone, a king's is 0.
constexpr int cgMostQuietWeight(int from, std::int8_t piece) {
  const int kind = piece < 0 ? -piece : piece;
  if (kind == 5) return cgMoveSet::QuietWeight(5, from, 0);
  if (kind == 6) return 0;
  const auto c = static_cast<std::size_t>(piece + 6), f = static_cast<std::size_t>(from);
  return piece > 0 ? kQuietGain.most[c][f] : -kQuietGain.least[c][f];
}

// The same for the first `length` squares of one ray of a rook, bishop or queen.
constexpr int cgMostRayWeight(int from, std::int8_t piece, int dir, int length) {
  const int kind = piece < 0 ? -piece : piece;
  if (kind == 5) return cgMoveSet::QuietWeight(5, from, 0);
  return kRayGain.best[kind == 2 ? 0 : 1][static_cast<std::size_t>(from)][static_cast<std::size_t>(dir)]
                      [static_cast<std::size_t>(length)];
}
