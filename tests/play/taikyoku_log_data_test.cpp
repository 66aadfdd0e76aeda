/*
 * Checks the one-line text form of a game record, written by GetToString and read by FromString.
 * Eight fields are split by commas, starting with the date and ending with the title; an older
 * form of six fields, without drop and handicap, is still read. A text that does not fit gives no
 * record, and FromString can also report which field was wrong. One table holds values just
 * outside the allowed ranges and another the values at their edges, so a change to a limit should
 * show up in one of them.
 */
#include "play/taikyoku_log_data.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

TEST(TaikyokuLogData, TextFormRoundTrips) {
  // Cpu7 is written as 7 and DRAW as 2. The empty title leaves a trailing comma, which keeps the
  // field count at eight.
  TaikyokuLogData data({2024, 12, 31, 23, 59, 58}, PlayerType::Cpu7, 1, 42, TaikyokuLogData::DRAW, 3, 0, "");
  EXPECT_EQ(data.GetToString(), "2024/12/31 23:59:58,7,1,42,2,3,0,");
  auto back = TaikyokuLogData::FromString(data.GetToString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetToString(), data.GetToString());
  EXPECT_EQ(back->date, data.date);
}

TEST(TaikyokuLogData, PersonOpponentIsMinusOne) {
  TaikyokuLogData data({2023, 1, 2, 3, 4, 5}, PlayerType::Player, 0, 0, TaikyokuLogData::LOSE, 0, 2, "t");
  EXPECT_EQ(data.GetToString(), "2023/01/02 03:04:05,-1,0,0,1,0,2,t");
  EXPECT_EQ(TaikyokuLogData::FromString(data.GetToString())->playerType, PlayerType::Player);
}

TEST(TaikyokuLogData, LegacySixFieldsReadWithoutVariants) {
  auto data = TaikyokuLogData::FromString("2019/05/06 07:08:09,3,0,55,0,old game");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->nante, 55);
  EXPECT_EQ(data->drop, 0);
  EXPECT_EQ(data->handicap, 0);
  EXPECT_EQ(data->title, "old game");
  // Writing an old record brings it to the eight-field form, with a zero drop and handicap put in
  // before the title.
  EXPECT_EQ(data->GetToString(), "2019/05/06 07:08:09,3,0,55,0,0,0,old game");
}

// Commas and underscores are taken out both by the constructor and by SetTitle. A comma left in
// the title would make a ninth field, and such a text is refused on reading.
TEST(TaikyokuLogData, TitleLosesSeparators) {
  TaikyokuLogData data({2024, 1, 1, 0, 0, 0}, PlayerType::Cpu1, 0, 10, 0, 0, 0, "a_b,c");
  EXPECT_EQ(data.title, "abc");
  data.SetTitle("x,,y__");
  EXPECT_EQ(data.title, "xy");
  EXPECT_EQ(TaikyokuLogData::ReplaceSplit("_,_"), "");
}

TEST(TaikyokuLogData, DamagedTextsGiveNoRecord) {
  // Only six or eight fields are accepted, and an empty number is refused instead of being read as
  // zero.
  const char* damaged[] = {
      "",
      "2024/01/01 00:00:00,1,0,10,0,0,0",        // seven fields
      "2024/01/01 00:00:00,1,0,10,0,0,0,t,more",  // nine fields
      "2024-01-01 00:00:00,1,0,10,0,0,0,",        // wrong date pattern
      "2024/13/01 00:00:00,1,0,10,0,0,0,",        // month out of range
      "2024/01/01 00:00:00,one,0,10,0,0,0,",      // number does not read
      "2024/01/01 00:00:00,1,0,,0,t",             // empty number, legacy form
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(TaikyokuLogData::FromString(text));
  }
}

namespace {

struct OutOfDomain {
  const char* name;
  const char* text;
  const char* problem;  // what the refusal names
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const OutOfDomain& c, std::ostream* os) { *os << c.name; }

class TaikyokuLogDataOutOfDomain : public ::testing::TestWithParam<OutOfDomain> {};

}  // namespace

// Numbers that do not fit an int, or values no game writes, give no record and say why.
TEST_P(TaikyokuLogDataOutOfDomain, GivesNoRecordAndNamesTheField) {
  std::string problem;
  EXPECT_FALSE(TaikyokuLogData::FromString(GetParam().text, &problem));
  // Looks for a part of the message only, so its wording may change as long as it names the field.
  EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// The numbers sit just past a limit or would pass if cut short: 4294967296 is 2 to the power of 32
// and would become a valid drop of 0 in 32 bits. February 29 fails in 1900, a century year not
// divisible by 400.
INSTANTIATE_TEST_SUITE_P(
    Records, TaikyokuLogDataOutOfDomain,
    ::testing::Values(
        OutOfDomain{"PliesPastInt", "2024/01/01 00:00:00,1,0,2200000000,0,0,0,", "nante"},
        OutOfDomain{"PliesBelowInt", "2024/01/01 00:00:00,1,0,-2147483649,0,0,0,", "nante"},
        OutOfDomain{"DropPastInt", "2024/01/01 00:00:00,1,0,10,0,4294967296,0,", "drop"},
        OutOfDomain{"PlusSign", "2024/01/01 00:00:00,+1,0,10,0,0,0,", "playerType"},
        OutOfDomain{"LevelZero", "2024/01/01 00:00:00,0,0,10,0,0,0,", "playerType 0"},
        OutOfDomain{"LevelEleven", "2024/01/01 00:00:00,11,0,10,0,0,0,", "playerType 11"},
        OutOfDomain{"MinusTwo", "2024/01/01 00:00:00,-2,0,10,0,0,0,", "playerType -2"},
        OutOfDomain{"ResultThree", "2024/01/01 00:00:00,1,0,10,3,0,0,", "result 3"},
        OutOfDomain{"ResultNegative", "2024/01/01 00:00:00,1,0,10,-1,0,0,", "result -1"},
        OutOfDomain{"LegacyResult", "2019/05/06 07:08:09,3,0,55,7,old game", "result 7"},
        OutOfDomain{"April31", "2024/04/31 00:00:00,1,0,10,0,0,0,", "date"},
        OutOfDomain{"Feb29NotLeap", "2023/02/29 00:00:00,1,0,10,0,0,0,", "date"},
        OutOfDomain{"Feb29Century", "1900/02/29 00:00:00,1,0,10,0,0,0,", "date"},
        OutOfDomain{"YearZero", "0000/01/01 00:00:00,1,0,10,0,0,0,", "date"},
        OutOfDomain{"Hour24", "2024/01/01 24:00:00,1,0,10,0,0,0,", "date"},
        OutOfDomain{"SevenFields", "2024/01/01 00:00:00,1,0,10,0,0,0", "7 fields"}),
    [](const ::testing::TestParamInfo<OutOfDomain>& info) { return std::string(info.param.name); });

// The edges of every domain still read, so no record the game wrote is lost.
TEST(TaikyokuLogData, ValuesAtTheEdgesOfTheirDomainsRead) {
  // Together these cover player types -1 and 10, results 0 to 2, the first and last years, and a
  // number with leading zeros. The year 2000 is a leap year because it divides by 400.
  const char* valid[] = {
      "2024/02/29 23:59:59,10,1,2147483647,2,0,0,",  // leap day, top level, most plies
      "2000/02/29 00:00:00,-1,0,0,0,-2147483648,7,",
      "0001/01/01 00:00:00,1,0,0,1,0,0,t",
      "9999/12/31 00:00:00,1,1,007,0,0,0,",
  };
  for (const char* text : valid) {
    SCOPED_TRACE(text);
    std::string problem;
    EXPECT_TRUE(TaikyokuLogData::FromString(text, &problem)) << problem;
  }
  // The smallest int has to survive both reading and writing, so drop is not limited to positive
  // numbers.
  auto most = TaikyokuLogData::FromString("2000/02/29 00:00:00,-1,0,0,0,-2147483648,7,");
  ASSERT_TRUE(most);
  EXPECT_EQ(most->drop, -2147483648);
  EXPECT_EQ(most->GetToString(), "2000/02/29 00:00:00,-1,0,0,0,-2147483648,7,");
}
