/*
 * Checks that LogText::Printable turns control characters, backslashes and malformed UTF-8 into \x
 * escapes byte by byte, while well-formed printable text passes unchanged.
 */
#include "online/log_text.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test's suffix, so it may hold only letters and digits.
struct PrintableCase {
  const char* name;
  std::string text;
  std::string logged;
};

class PrintableTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, EscapesWhatCouldForgeALine) { EXPECT_EQ(LogText::Printable(GetParam().text), GetParam().logged); }

// A backslash is itself escaped, so text that already reads \x0a cannot be mistaken for an escaped
// line feed. NulByte gives its length because a plain literal would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTest,
    testing::Values(PrintableCase{"Plain", "room 1a2b", "room 1a2b"},
                    PrintableCase{"LineBreaks", "a\r\nchess-hub: b", "a\\x0d\\x0achess-hub: b"},
                    PrintableCase{"TerminalSequence", "\x1b[2Jx\x7f", "\\x1b[2Jx\\x7f"},
                    PrintableCase{"Backslash", "a\\x0ab", "a\\x5cx0ab"},
                    PrintableCase{"NulByte", std::string("a\0b", 3), "a\\x00b"},
                    PrintableCase{"JapaneseStays", "ゲスト 0", "ゲスト 0"},
                    PrintableCase{"FourByteCharacterStays", "\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},
                    PrintableCase{"C1Control", "a\xc2\x85z", "a\\xc2\\x85z"},
                    PrintableCase{"NotUtf8", "a\xff\xc3", "a\\xff\\xc3"},
                    PrintableCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
                    PrintableCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return std::string(info.param.name); });

}  // namespace
