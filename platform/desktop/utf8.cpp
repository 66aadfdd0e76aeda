// The text drawer works on 32-bit code points; the decoding rules are the engine's.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/text_renderer.h"
#include "platform/engine/utf8.h"

namespace desktop {

std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> codepoints = engine::utf8::Decode(text);
  return {codepoints.begin(), codepoints.end()};
}

std::string EncodeUtf8(const std::vector<std::uint32_t>& codepoints) {
  std::string out;
  for (std::uint32_t cp : codepoints) engine::utf8::Append(out, static_cast<char32_t>(cp));
  return out;
}

}  // namespace desktop
