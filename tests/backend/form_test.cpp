/*
 * Checks how form bodies are decoded and how strictly numbers are read, including which inputs end
 * in a FormError.
 */
#include <gtest/gtest.h>

#include <limits>

#include "services/backend/form.h"

namespace {

using backend::Form;
using backend::FormError;

TEST(Form, DecodesTheStandardFormEncoding) {
  // Pairs are split before they are decoded, so the last one is a field named "=" with the value
  // "&". A plus becomes a space, and %C3%BC are the two UTF-8 bytes of one letter.
  Form form = Form::Parse("a=1&name=J%C3%BCrgen+K&empty=&flag&a=2&%3D=%26");
  EXPECT_EQ(form.Text("a"), "1");  // the first of a repeated name wins
  EXPECT_EQ(form.Text("name"), "Jürgen K");
  EXPECT_EQ(form.Text("empty"), "");
  EXPECT_EQ(form.Text("flag"), "");
  EXPECT_EQ(form.Text("="), "&");
  EXPECT_FALSE(form.Find("missing"));
  EXPECT_THROW(form.Text("missing"), FormError);
  EXPECT_THROW(Form::Parse("a=%4"), FormError);
  EXPECT_THROW(Form::Parse("a=%G0"), FormError);
}

TEST(Form, NumbersAreStrictDecimalsInRange) {
  struct Case {
    const char* text;
    // Empty means the text is refused: 2147483647 passes, one more does not.
    std::optional<int64_t> value;
  } cases[] = {{"0", 0},       {"-7", -7},          {"2147483647", 2147483647}, {"2147483648", {}},
               {"-2147483648", -2147483648LL}, {"", {}}, {"+1", {}}, {" 1", {}}, {"1 ", {}},
               {"0x10", {}},   {"1e3", {}},         {"--1", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(backend::ParseDecimal(c.text, std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()),
              c.value);
  }
  EXPECT_EQ(Form::Parse("t=1700000000000").Long("t"), 1700000000000LL);
  // The same digits fit 64 bits but not 32.
  EXPECT_THROW(Form::Parse("t=1700000000000").Int("t"), FormError);
}

}  // namespace
