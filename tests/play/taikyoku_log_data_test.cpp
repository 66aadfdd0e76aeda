#include "play/taikyoku_log_data.h"

#include <gtest/gtest.h>

TEST(TaikyokuLogData, TextFormRoundTrips) {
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
  EXPECT_EQ(data->GetToString(), "2019/05/06 07:08:09,3,0,55,0,0,0,old game");
}

TEST(TaikyokuLogData, TitleLosesSeparators) {
  TaikyokuLogData data({2024, 1, 1, 0, 0, 0}, PlayerType::Cpu1, 0, 10, 0, 0, 0, "a_b,c");
  EXPECT_EQ(data.title, "abc");
  data.SetTitle("x,,y__");
  EXPECT_EQ(data.title, "xy");
  EXPECT_EQ(TaikyokuLogData::ReplaceSplit("_,_"), "");
}

TEST(TaikyokuLogData, DamagedTextsGiveNoRecord) {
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
