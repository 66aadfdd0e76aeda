/*
 * Converts between UTF-8 bytes and code points. Decode takes the length from the lead byte,
 * gathers continuation bytes and checks the value last; Append writes the shortest form. Both rely
 * on IsScalar to keep out surrogates and values past U+10FFFF.
 */
#include "platform/engine/utf8.h"

namespace engine::utf8 {
namespace {

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Continuation bytes after a lead byte, or -1 for a byte that cannot start a sequence.
int ExtraBytes(unsigned char c) {
  if (c < 0x80) return 0;
  if ((c >> 5) == 0x6) return 1;
  if ((c >> 4) == 0xE) return 2;
  // Matches F5 to F7 too; their values exceed U+10FFFF, so Decode replaces them.
  if ((c >> 3) == 0x1E) return 3;
  return -1;
}

}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
  // Smallest value needing each length, indexed by extra bytes: C0 80 decodes to 0, below 0x80,
  // and is replaced.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = ExtraBytes(lead);
    if (extra <= 0) {
      out.push_back(extra == 0 ? lead : kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. E2 82 AC starts at 2, then grows
    // to 0x82 and 0x20AC.
    char32_t cp = lead & (0x3F >> extra);
    int k = 1;
    for (; k <= extra && i + k < text.size(); ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3F);
    }
    // A broken sequence gives one U+FFFD and reading goes on at the byte that broke it.
    const bool whole = k > extra;
    out.push_back(whole && cp >= kSmallest[extra] && IsScalar(cp) ? cp : kReplacement);
    // k is at least 1, so the loop always advances: E2 82 41 spends two bytes on one U+FFFD, then
    // reads 41 as 'A'.
    i += static_cast<size_t>(k);
  }
  return out;
}

void Append(std::string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC splits into 2, 02 and 2C, written as E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Encode(const std::vector<char32_t>& codepoints) {
  std::string out;
  out.reserve(codepoints.size());
  for (char32_t c : codepoints) Append(out, c);
  return out;
}

}  // namespace engine::utf8
