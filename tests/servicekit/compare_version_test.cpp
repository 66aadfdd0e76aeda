// Dotted version texts compared part by part as numbers.
#include "servicekit/application_extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Tarvo::ApplicationExtensions;

// Runs a table of version pairs through CompareVersion, one test for each row. The answer is 1
// when the target is newer, -1 when it is older, 0 when they are equal and -2 when a part cannot
// be read as a number.
struct VersionCase {
  const char* name;
  std::optional<std::string> target, compare;
  int expected;
};

class CompareVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionTest, Answers) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(ApplicationExtensions::CompareVersion(c.target, c.compare), c.expected);
}

// Absent and empty texts are settled before any part is read, so "" against "x" gives -1 and not
// -2. Otherwise both texts must be readable throughout: "2.x" against "1.0" gives -2 although 2 >
// 1 would already decide.
const VersionCase kCases[] = {
    {"PartsAreNumbersNotText", "1.10", "1.9", 1},
    {"OlderMinor", "1.9", "1.10", -1},
    {"MorePartsIsNewer", "1.2.0", "1.2", 1},
    {"FewerPartsIsOlder", "1.2", "1.2.0", -1},
    {"Equal", "2.0", "2.0", 0},
    {"LeadingZerosReadAsNumbers", "01.02", "1.2", 0},
    {"NewerMajorBeatsMinor", "2.0", "1.99", 1},
    {"EmptyPartInTarget", "1..2", "1.2", -2},
    {"EmptyPartInCompare", "1.2", "1..2", -2},
    {"TrailingDot", "1.2.", "1.2", -2},
    {"Letters", "1.2a", "1.2", -2},
    {"Sign", "1.-2", "1.2", -2},
    {"Blank", "1. 2", "1.2", -2},
    {"BeyondThirtyTwoBits", "1.2147483648", "1.2", -2},
    {"ThirtyTwoBitsFit", "1.2147483647", "1.2", 1},
    {"UnreadablePastTheDecidingPart", "2.x", "1.0", -2},
    {"EmptyTargetIsOlder", "", "1.0", -1},
    {"EmptyCompareIsOlder", "1.0", "", 1},
    {"BothEmpty", "", "", 0},
    {"AbsentTarget", std::nullopt, "1.0", -1},
    {"AbsentAndEmpty", std::nullopt, "", 0},
    {"EmptyAgainstUnreadable", "", "x", -1},
};

// The name becomes part of the test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Versions, CompareVersionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

}  // namespace
