/*
 * Checks that UTF-8 text decodes to code points and encodes back unchanged, and that bad input on
 * either side turns into the replacement character instead of stopping the conversion.
 */
#include "platform/engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::utf8::Decode;
using engine::utf8::Encode;
constexpr char32_t R = engine::utf8::kReplacement;

TEST(Utf8, EveryLengthRoundTrips) {
  // The characters take 1, 2, 3, 3 and 4 bytes, so each encoded length is covered.
  const std::string text = "a\xC3\xA9\xE5\xAF\xBE\xE2\x99\x9E\xF0\x9F\x98\x80";  // a é 対 ♞ 😀
  EXPECT_EQ(Decode(text), (std::vector<char32_t>{U'a', U'é', U'対', U'♞', U'😀'}));
  EXPECT_EQ(Encode(Decode(text)), text);
  EXPECT_TRUE(Decode("").empty());
}

TEST(Utf8, MalformedBytesReadAsOneReplacementEachAndReadingGoesOn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> want;
  };
  // A malformed sequence gives one replacement, not one per byte: C0 AF and E0 80 AF are '/'
  // written too long, and each gives a single R. The literals are split before "b" because b is a
  // hex digit and would join the escape.
  const std::vector<Case> cases = {
      {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
      {"invalid lead", "a\xFF" "b", {U'a', R, U'b'}},
      {"cut short at the end", "a\xE3\x81", {U'a', R}},
      {"cut short by an ascii byte", "\xE3\x81" "b", {R, U'b'}},
      {"overlong slash", "\xC0\xAF", {R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R}},
      {"surrogate", "\xED\xA0\x80", {R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.want) << c.name;
}

TEST(Utf8, CodePointsUtf8CannotCarryAreWrittenAsTheReplacement) {
  // D800 is a surrogate and 110000 is one past the last code point. Each becomes EF BF BD, and the
  // x after them is still written.
  EXPECT_EQ(Encode({0xD800, 0x110000, U'x'}), "\xEF\xBF\xBD\xEF\xBF\xBDx");
}

}  // namespace
