// The listing's two passes in findLegalMoves' weight order.
#include "chess/cg_board_listing.h"

#include <algorithm>
#include <array>
#include <climits>


int cgListing::CapturesByWeight(cgUnblockedMove* out, int capacity) {
  int n = 0, kings = 0;
  Visit<true, false>(
      [&](const cgUnblockedMove& m) {
        if (n >= capacity) return;
        // Captures of a king (weight 50) go behind the others, in their order.
        if (m.positionalVal == cgValueModifiers::AlphaBeta_Weight_Capture) {
          int at = n - kings;
          for (int i = n; i > at; --i) out[i] = out[i - 1];
          out[at] = m;
        } else {
          out[n] = m;
          ++kings;
        }
        ++n;
      },
      NoQuiet{});
  return n;
}

namespace {

// Per piece code [code + 6]: the squares from which a piece may have a heavy quiet move.
constexpr std::array<cgBits::Set, 13> kHeavyFrom = [] {
  std::array<cgBits::Set, 13> from{};
  for (int code = -6; code <= 6; ++code)
    for (int square = 0; square < 64; ++square)
      if (code != 0 && cgMostQuietWeight(square, static_cast<std::int8_t>(code)) > cgListing::kHeavyQuietWeight)
        from[static_cast<std::size_t>(code + 6)] |= cgBits::Bit(square);
  return from;
}();

// Takes the pieces, rays and castlings that may hold a heavy quiet move.
struct Heavy {
  static constexpr bool kOneOfAlike = false;
  static constexpr int above = cgListing::kHeavyQuietWeight;
  cgBits::Set unwanted;
  cgBits::Set Unwanted() const { return unwanted; }
  bool Castling() const {
    return cgValueModifiers::AlphaBeta_Weight_LongCastle > above || cgValueModifiers::AlphaBeta_Weight_ShortCastle > above;
  }
  bool Piece(int, std::int8_t) const { return true; }
  bool Ray(int from, std::int8_t piece, int dir, int length) const {
    return cgMostRayWeight(from, piece, dir, length) > above;
  }
};

}  // namespace

int cgListing::QuietByWeight(cgUnblockedMove* out, int capacity) {
  return QuietSorted(AllQuiet{}, INT_MIN, out, capacity);
}

int cgListing::QuietHeavy(cgUnblockedMove* out, int capacity) {
  cgBits::Set unwanted = 0;
  for (int kind = 1; kind <= 6; ++kind) {
    const auto c = static_cast<std::size_t>((white_ ? kind : -kind) + 6);
    unwanted |= board_.sets_[c] & ~kHeavyFrom[c];
  }
  return QuietSorted(Heavy{unwanted}, kHeavyQuietWeight, out, capacity);
}

template <class Filter>
int cgListing::QuietSorted(Filter filter, int above, cgUnblockedMove* out, int capacity) {
  // Highest weight first, equal weights in generation order: a counting sort whose counts are
  // taken while the moves are listed, over just the range of weights that occur.
  auto& scratch = board_.scratch_.items;
  auto& starts = board_.weightCounts_;
  std::size_t lo = 255, hi = 0;
  int n = 0;
  Visit<false, true>(
      [&](const cgUnblockedMove& m) {
        if (n >= cgBoard::kListCapacity || m.positionalVal <= above) return;
        scratch[static_cast<std::size_t>(n++)] = m;
        const auto key = static_cast<std::size_t>(127 - m.positionalVal);
        ++starts[key];
        lo = std::min(lo, key);
        hi = std::max(hi, key);
      },
      filter);
  int sum = 0;
  for (std::size_t k = lo; k <= hi; ++k) {
    const int c = starts[k];
    starts[k] = static_cast<std::uint16_t>(sum);
    sum += c;
  }
  for (int i = 0; i < n; ++i) {
    const cgUnblockedMove& m = scratch[static_cast<std::size_t>(i)];
    const int at = starts[static_cast<std::size_t>(127 - m.positionalVal)]++;
    if (at < capacity) out[at] = m;
  }
  if (n > 0) std::fill(starts.begin() + static_cast<std::ptrdiff_t>(lo), starts.begin() + static_cast<std::ptrdiff_t>(hi) + 1, 0);
  return std::min(n, capacity);
}
