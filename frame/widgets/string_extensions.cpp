/*
 * Cuts UTF-8 text by code point, decoding first so that a cut falls between characters and not
 * inside a multi-byte one.
 */
#include "frame/widgets/string_extensions.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/utf8.h"

std::vector<std::string> StringExtensions::SubstringAtCount(const std::string& self, int count) {
  std::vector<std::string> pieces;
  if (count < 1) return pieces;
  std::vector<char32_t> chars = engine::utf8::Decode(self);
  const auto step = static_cast<size_t>(count);
  for (size_t at = 0; at < chars.size(); at += step) {
    // Five characters cut by two give pieces of 2, 2 and 1.
    size_t end = std::min(chars.size(), at + step);
    pieces.push_back(engine::utf8::Encode({chars.begin() + static_cast<std::ptrdiff_t>(at),
                                           chars.begin() + static_cast<std::ptrdiff_t>(end)}));
  }
  return pieces;
}
