// Test-only: a plain copy-make move generator, independent of the engine board, to count perft
// trees where pawns promote. With every promotion piece it reproduces the published counts;
// with queens only it gives what the engine board (which always promotes to a queen) must count.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/chess/fen_fields.h"

namespace chess_test {

// A position as a value: each move yields a changed copy, so nothing is ever taken back. Squares
// run from 0 (a8) to 63 (h1). White pieces are positive and black negative, with 1 pawn, 2 rook, 3
// knight, 4 bishop, 5 queen and 6 king.
class ReferenceBoard {
 public:
  explicit ReferenceBoard(const std::string& fen) {
    const FenFields f = ReadFen(fen);
    sq_ = f.pieces;
    white_ = f.whiteToMove;
    for (char c : f.castling) {
      if (c == 'K') rights_ |= 1;
      if (c == 'Q') rights_ |= 2;
      if (c == 'k') rights_ |= 4;
      if (c == 'q') rights_ |= 8;
    }
    ep_ = f.enPassant;
  }

  // Depth starts at 1. The last level is counted from the size of the child list without
  // descending, which works because Add lets only legal positions in. A side with no move adds 0.
  std::uint64_t Perft(int depth, bool queensOnly) const {
    std::vector<ReferenceBoard> children;
    Children(children, queensOnly);
    if (depth == 1) return children.size();
    std::uint64_t n = 0;
    for (const auto& c : children) n += c.Perft(depth - 1, queensOnly);
    return n;
  }

 private:
  static int File(int s) { return s % 8; }
  static int Rank(int s) { return s / 8; }  // 0 = rank 8
  static bool On(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }
  int At(int f, int r) const { return sq_[static_cast<std::size_t>(f + r * 8)]; }

  // Looks outward from s for an attacker, so s may be empty or occupied. White pawns capture
  // towards lower rows, hence they are sought one row below: for s = 20 on 27 and 29.
  bool Attacked(int s, bool byWhite) const {
    const int sign = byWhite ? 1 : -1;
    const int f = File(s), r = Rank(s);
    const int pawnRow = byWhite ? r + 1 : r - 1;
    for (int df : {-1, 1})
      if (On(f + df, pawnRow) && At(f + df, pawnRow) == sign * 1) return true;
    static const int knight[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
    for (auto& d : knight)
      if (On(f + d[0], r + d[1]) && At(f + d[0], r + d[1]) == sign * 3) return true;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr)
        if ((df || dr) && On(f + df, r + dr) && At(f + df, r + dr) == sign * 6) return true;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        if (!df && !dr) continue;
        const bool diag = df && dr;
        // The first piece met on the line decides: a queen or the fitting rook or bishop attacks,
        // anything else shields s.
        for (int k = 1;; ++k) {
          const int nf = f + df * k, nr = r + dr * k;
          if (!On(nf, nr)) break;
          const int q = At(nf, nr);
          if (!q) continue;
          if (q == sign * 5 || q == sign * (diag ? 4 : 2)) return true;
          break;
        }
      }
    return false;
  }

  // Gives -1 on a board without that king; Add then skips its check test.
  int King(bool white) const {
    for (int s = 0; s < 64; ++s)
      if (sq_[static_cast<std::size_t>(s)] == (white ? 6 : -6)) return s;
    return -1;
  }

  // Callers pass moves that may still expose their own king. The move is played on a copy, which
  // is kept only if the king is not attacked, so pins, checks and en passant discoveries need no
  // code of their own. promo is a signed piece, epTaken the square of the captured pawn, epNew the
  // square just skipped.
  void Add(std::vector<ReferenceBoard>& out, int from, int to, int promo = 0, int epTaken = -1, int epNew = -1) const {
    ReferenceBoard b = *this;
    const int piece = sq_[static_cast<std::size_t>(from)];
    b.sq_[static_cast<std::size_t>(to)] = promo ? promo : piece;
    b.sq_[static_cast<std::size_t>(from)] = 0;
    if (epTaken >= 0) b.sq_[static_cast<std::size_t>(epTaken)] = 0;
    if (std::abs(piece) == 6 && std::abs(to - from) == 2) {  // castling moves the rook too
      // 60 to 62 brings the rook from 63 to 61; 60 to 58 brings it from 56 to 59.
      const int rookFrom = to > from ? from + 3 : from - 4, rookTo = to > from ? from + 1 : from - 1;
      b.sq_[static_cast<std::size_t>(rookTo)] = b.sq_[static_cast<std::size_t>(rookFrom)];
      b.sq_[static_cast<std::size_t>(rookFrom)] = 0;
    }
    auto clear = [&](int s) {
      if (s == 63) b.rights_ &= ~1;
      if (s == 56) b.rights_ &= ~2;
      if (s == 7) b.rights_ &= ~4;
      if (s == 0) b.rights_ &= ~8;
      if (s == 60) b.rights_ &= ~3;
      if (s == 4) b.rights_ &= ~12;
    };
    // Both ends count: a rook that leaves its corner loses the right, and so does one captured
    // there.
    clear(from);
    clear(to);
    b.ep_ = epNew;
    b.white_ = !white_;
    // white_ without b is still the side that moved, as only the copy has changed turn.
    const int k = b.King(white_);
    if (k >= 0 && b.Attacked(k, !white_)) return;
    out.push_back(b);
  }

  void Children(std::vector<ReferenceBoard>& out, bool queensOnly) const {
    const int sign = white_ ? 1 : -1;
    for (int s = 0; s < 64; ++s) {
      // Multiplying by sign makes the mover's pieces positive, so one set of tests serves both
      // colours.
      const int p = sq_[static_cast<std::size_t>(s)] * sign;
      if (p <= 0) continue;
      const int f = File(s), r = Rank(s);
      if (p == 1) {
        const int dir = white_ ? -1 : 1, lastRank = white_ ? 0 : 7, homeRank = white_ ? 6 : 1;
        auto pawnTo = [&](int to) {
          if (Rank(to) != lastRank) return Add(out, s, to);
          // The queen comes first, so queensOnly can stop after one entry; otherwise a promotion
          // counts four times.
          for (int k : {5, 2, 4, 3}) {
            Add(out, s, to, k * sign);
            if (queensOnly) break;
          }
        };
        if (On(f, r + dir) && !At(f, r + dir)) {
          pawnTo(f + (r + dir) * 8);
          // Nested in the single step because both squares must be empty. From 52 the pawn lands
          // on 36 and leaves 44 as the en passant square, whether or not a pawn can use it.
          if (r == homeRank && !At(f, r + 2 * dir)) Add(out, s, f + (r + 2 * dir) * 8, 0, -1, f + (r + dir) * 8);
        }
        for (int df : {-1, 1}) {
          if (!On(f + df, r + dir)) continue;
          const int to = f + df + (r + dir) * 8;
          if (At(f + df, r + dir) * sign < 0) pawnTo(to);
          // The captured pawn stands beside the mover: from 27 to 20 it is removed from 28. An ep_
          // of -1 matches no square.
          if (to == ep_) Add(out, s, to, 0, f + df + r * 8);
        }
        continue;
      }
      // Steps until the edge, an own piece, or a capture, which is still added. once limits kings
      // and knights to one step.
      auto slide = [&](int df, int dr, bool once) {
        for (int k = 1;; ++k) {
          const int nf = f + df * k, nr = r + dr * k;
          if (!On(nf, nr)) return;
          const int q = At(nf, nr) * sign;
          if (q > 0) return;
          Add(out, s, nf + nr * 8);
          if (q < 0 || once) return;
        }
      };
      if (p == 3) {
        static const int knight[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
        for (auto& d : knight) slide(d[0], d[1], true);
        continue;
      }
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          if (!df && !dr) continue;
          const bool diag = df && dr;
          if ((p == 2 && diag) || (p == 4 && !diag)) continue;
          slide(df, dr, p == 6);
        }
      // The king may not start in check or cross an attacked square. Where it lands is left to
      // Add, which rejects an attacked king.
      if (p == 6 && s == (white_ ? 60 : 4) && !Attacked(s, !white_)) {
        const int shortBit = white_ ? 1 : 4, longBit = white_ ? 2 : 8;
        if ((rights_ & shortBit) && !sq_[static_cast<std::size_t>(s + 1)] && !sq_[static_cast<std::size_t>(s + 2)] &&
            sq_[static_cast<std::size_t>(s + 3)] == 2 * sign && !Attacked(s + 1, !white_))
          Add(out, s, s + 2);
        if ((rights_ & longBit) && !sq_[static_cast<std::size_t>(s - 1)] && !sq_[static_cast<std::size_t>(s - 2)] &&
            !sq_[static_cast<std::size_t>(s - 3)] && sq_[static_cast<std::size_t>(s - 4)] == 2 * sign &&
            !Attacked(s - 1, !white_))
          Add(out, s, s - 2);
      }
    }
  }

  std::array<int, 64> sq_{};
  bool white_ = true;
  // Bits: 1 White short, 2 White long, 4 Black short, 8 Black long.
  int rights_ = 0;
  // The square a pawn skipped on the previous move, or -1; it lasts for one move.
  int ep_ = -1;
};

}  // namespace chess_test
