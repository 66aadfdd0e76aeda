// UTF-8 texts as code points, for whatever counts, edits or draws characters (input fields,
// text drawing). Malformed input never stops a reader: each bad or cut-short sequence, overlong
// form, surrogate or value past U+10FFFF reads as U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::vector<char32_t> Decode(std::string_view text);
// Appends one code point; one that UTF-8 cannot carry is written as U+FFFD.
void Append(std::string& out, char32_t codepoint);
std::string Encode(const std::vector<char32_t>& codepoints);

}  // namespace engine::utf8
