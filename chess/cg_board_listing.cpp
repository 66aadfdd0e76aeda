// The listing's two passes in findLegalMoves' weight order.
#include "chess/cg_board_listing.h"

#include <algorithm>
#include <array>

namespace {

// Highest weight first, equal weights in generation order: a counting sort over the weights that
// occur. Returns how many moves went to `out`.
int SortByWeight(const cgUnblockedMove* in, int n, cgUnblockedMove* out, int capacity) {
  if (n == 0) return 0;
  std::array<std::uint8_t, cgBoard::kListCapacity> keys;
  std::size_t lo = 255, hi = 0;
  for (int i = 0; i < n; ++i) {
    const auto key = static_cast<std::size_t>(127 - in[i].positionalVal);
    keys[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(key);
    lo = std::min(lo, key);
    hi = std::max(hi, key);
  }
  std::array<std::uint16_t, 256> starts;
  for (std::size_t k = lo; k <= hi; ++k) starts[k] = 0;
  for (int i = 0; i < n; ++i) ++starts[keys[static_cast<std::size_t>(i)]];
  int sum = 0;
  for (std::size_t k = lo; k <= hi; ++k) {
    const int c = starts[k];
    starts[k] = static_cast<std::uint16_t>(sum);
    sum += c;
  }
  for (int i = 0; i < n; ++i) {
    const int at = starts[keys[static_cast<std::size_t>(i)]]++;
    if (at < capacity) out[at] = in[i];
  }
  return std::min(n, capacity);
}

}  // namespace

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

int cgListing::QuietByWeight(cgUnblockedMove* out, int capacity) {
  auto& scratch = board_.scratch_.items;
  int n = 0;
  Visit<false, true>(
      [&](const cgUnblockedMove& m) {
        if (n < cgBoard::kListCapacity) scratch[static_cast<std::size_t>(n++)] = m;
      },
      AllQuiet{});
  return SortByWeight(scratch.data(), n, out, capacity);
}
