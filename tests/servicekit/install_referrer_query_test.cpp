// The referrer's query: how a referrer text splits into names and values, and how percent-escapes
// are undone for the second reading.
#include "servicekit/install_referrer_query.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tarvo::NameValueCollection;
using Tarvo::ParseQueryString;
using Tarvo::UnescapeUrl;

using Pairs = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Turns a collection into plain nested vectors, so that a comparison covers the order of names and
// of values, and GoogleTest can print both sides.
Pairs Flatten(const NameValueCollection& query) {
  Pairs pairs;
  for (const auto& e : query.entries()) pairs.emplace_back(e.name, e.values);
  return pairs;
}

struct ParseCase {
  // Becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  std::string text;
  Pairs expected;
};

class ParseQueryStringTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseQueryStringTable, SplitsIntoNamesAndValues) {
  EXPECT_EQ(Flatten(ParseQueryString(GetParam().text)), GetParam().expected);
}

// Traced for "x?a=1&b&c=2=3": "x?" is dropped and the rest splits at & into a=1, b and c=2=3. A
// piece without = gets an empty value, and so does one with two, so c holds "" and not "2=3".
// Names and values are not unescaped here, which is why %3D and %26 separate nothing.
INSTANTIATE_TEST_SUITE_P(
    Referrers, ParseQueryStringTable,
    ::testing::Values(
        ParseCase{"CampaignPairs", "utm_source=ads&utm_medium=cpc", {{"utm_source", {"ads"}}, {"utm_medium", {"cpc"}}}},
        ParseCase{"UpToTheFirstQuestionMarkIsDropped", "x?a=1&b&c=2=3", {{"a", {"1"}}, {"b", {""}}, {"c", {""}}}},
        ParseCase{"OnlyTheFirstQuestionMarkCounts", "p?q?a=1", {{"q?a", {"1"}}}},
        ParseCase{"ARepeatedNameGetsAFurtherValueInItsFirstPlace", "a=1&b=2&a=3", {{"a", {"1", "3"}}, {"b", {"2"}}}},
        ParseCase{"EscapedSeparatorsStayOneName", "utm_source%3Dads%26utm_medium%3Dcpc",
                  {{"utm_source%3Dads%26utm_medium%3Dcpc", {""}}}},
        ParseCase{"EmptyTextIsOneNamelessEntry", "", {{"", {""}}}},
        ParseCase{"AValueWithoutANameKeepsTheEmptyName", "=ads", {{"", {"ads"}}}},
        ParseCase{"EmptyPiecesAreNamelessEntries", "a=1&&b=2", {{"a", {"1"}}, {"", {""}}, {"b", {"2"}}}},
        ParseCase{"PlusIsNoBlank", "a=b+c", {{"a", {"b+c"}}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct UnescapeCase {
  const char* name;
  std::string text;
  std::string expected;
};

class UnescapeUrlTable : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeUrlTable, DecodesOnlyWholeEscapes) { EXPECT_EQ(UnescapeUrl(GetParam().text), GetParam().expected); }

// Decoding is a single pass: in "%2541" the %25 becomes % and the 41 after it is copied, giving
// "%41" and not "A". An escape without two hex digits is copied unchanged instead of failing the
// whole text.
INSTANTIATE_TEST_SUITE_P(
    Escapes, UnescapeUrlTable,
    ::testing::Values(UnescapeCase{"SeparatorsInEitherCase", "a%3Db%26c%3dd", "a=b&c=d"},
                      UnescapeCase{"Utf8Bytes", "%E3%81%82", "\xE3\x81\x82"},
                      UnescapeCase{"ACommaEscape", "a%2Cb", "a,b"},
                      UnescapeCase{"BadHexStaysAsWritten", "100%zz", "100%zz"},
                      UnescapeCase{"OneDigitStaysAsWritten", "a%4", "a%4"},
                      UnescapeCase{"ALonePercentAtTheEndStays", "50%", "50%"},
                      UnescapeCase{"AnEscapedPercentIsDecodedOnce", "%2541", "%41"},
                      UnescapeCase{"PlusStaysAPlus", "a+b", "a+b"}),
    [](const ::testing::TestParamInfo<UnescapeCase>& info) { return std::string(info.param.name); });

TEST(NameValueCollection, QueryTextReadsBackToTheSameCollection) {
  NameValueCollection query;
  query.Add("utm_source", "ads");
  query.Add("utm_medium", "cpc");
  // The second value joins the entry made by the first, so the text lists both utm_source pairs
  // ahead of utm_medium although this one was added later.
  query.Add("utm_source", "mail");
  // An empty value is written as "flag=", which reads back as the same entry.
  query.Add("flag", "");
  EXPECT_EQ(query.ToQueryText(), "utm_source=ads&utm_source=mail&utm_medium=cpc&flag=");
  EXPECT_EQ(ParseQueryString(query.ToQueryText()), query);
  EXPECT_EQ(query.GetValues("utm_source"), (std::vector<std::string>{"ads", "mail"}));
  // An absent name gives an empty list, so callers need no check beforehand.
  EXPECT_TRUE(query.GetValues("absent").empty());
}

// Values alone do not count: "=ads&=cpc" has two of them under the empty name and still has no
// named entry. One named piece among nameless ones is enough.
TEST(NameValueCollection, OnlyANonEmptyNameCountsAsNamed) {
  EXPECT_FALSE(ParseQueryString("=ads&=cpc").HasNamedEntry());
  EXPECT_TRUE(ParseQueryString("=ads&b").HasNamedEntry());
}

}  // namespace
