/*
 * Exercises two pieces of static state: tuning values parsed from a text split at underscores, and
 * a log that gathers entries, a disconnect count and timings. They meet in IntentionalDelayCheck,
 * which the text can set and the log's average check reads as its limit, zero leaving the check
 * off. Since both outlive a single test, the fixtures put known values in place before each one.
 */
#include <gtest/gtest.h>

#include "online/online_game_parameter.h"
#include "online/online_log.h"

namespace {

// The parameters are static, so they are put back on both sides of a test: a value left changed
// would reach whatever test runs next in the same process.
class OnlineGameParameterTest : public testing::Test {
 protected:
  void SetUp() override { Defaults(); }
  void TearDown() override { Defaults(); }
  static void Defaults() {
    OnlineGameParameter::FRCommand = 2.0f;
    OnlineGameParameter::ReconnectDialogWait = 1.0f;
    OnlineGameParameter::FRCheckAlive = 10.0f;
    OnlineGameParameter::RunJoinRetryMax = 2;
    OnlineGameParameter::ShutdownType = 0;
    OnlineGameParameter::IntentionalDelayCheck = 0.0f;
    OnlineGameParameter::SettingString = "";
  }
};

TEST_F(OnlineGameParameterTest, AnEmptyTextIsKeptAndChangesNothing) {
  // A non-empty text is put in first, so the check below shows that SetInfo stores even an empty
  // one.
  OnlineGameParameter::SettingString = "old";
  OnlineGameParameter::SetInfo("");
  EXPECT_EQ(OnlineGameParameter::SettingString, "");
  EXPECT_FLOAT_EQ(OnlineGameParameter::FRCommand, 2.0f);
  EXPECT_EQ(OnlineGameParameter::RunJoinRetryMax, 2);
}

TEST_F(OnlineGameParameterTest, OnePieceChangesOnlyTheFirstValue) {
  OnlineGameParameter::SetInfo("2.5");
  EXPECT_EQ(OnlineGameParameter::SettingString, "2.5");
  EXPECT_FLOAT_EQ(OnlineGameParameter::FRCommand, 2.5f);
  EXPECT_FLOAT_EQ(OnlineGameParameter::ReconnectDialogWait, 1.0f);
  EXPECT_FLOAT_EQ(OnlineGameParameter::FRCheckAlive, 10.0f);
}

// The piece's index picks the parameter: position 0 gives FRCommand 3, position 7 gives
// FRCheckAlive 12.5, position 10 gives ShutdownType 1 and position 13 gives IntentionalDelayCheck
// 1.5. A piece that can't be used still takes up its position, so those after it don't shift.
TEST_F(OnlineGameParameterTest, PiecesGoByPositionAndBadOrEmptyOnesKeepTheirValue) {
  // Positions 0..13; 9 is not a number, 1 is empty, and 14 and 15 are past the end.
  OnlineGameParameter::SetInfo("3__0.5_60_3_1.2_3_12.5_3_x_1_0.4_0_1.5_99_99");
  EXPECT_FLOAT_EQ(OnlineGameParameter::FRCommand, 3.0f);
  EXPECT_FLOAT_EQ(OnlineGameParameter::ReconnectDialogWait, 1.0f);
  EXPECT_FLOAT_EQ(OnlineGameParameter::FRCheckAlive, 12.5f);
  EXPECT_EQ(OnlineGameParameter::RunJoinRetryMax, 2);
  EXPECT_EQ(OnlineGameParameter::ShutdownType, 1);
  EXPECT_FLOAT_EQ(OnlineGameParameter::IntentionalDelayCheck, 1.5f);
  // An integer position does not take a fraction.
  OnlineGameParameter::SetInfo("_________2.5");
  EXPECT_EQ(OnlineGameParameter::RunJoinRetryMax, 2);
}

// The average check depends on both the log's timings and the limit in OnlineGameParameter, so
// both are cleared before each test.
class OnlineLogTest : public testing::Test {
 protected:
  void SetUp() override {
    OnlineLog::Reset();
    OnlineGameParameter::IntentionalDelayCheck = 0.0f;
  }
  void TearDown() override { OnlineGameParameter::IntentionalDelayCheck = 0.0f; }
};

TEST_F(OnlineLogTest, EntriesCarryTheirSpotAndATimeStampedEntryEndsItsLine) {
  OnlineLog::Add("x", 0, true);
  std::string text = OnlineLog::GetLogText();
  ASSERT_GT(text.size(), 3u);
  EXPECT_EQ(text.substr(0, 2), "x ");
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);

  // Spot 0 is left out of the text, while spot 3 is written as "spot3". Without the time stamp no
  // line break is added, so the next entry goes on in the same line.
  OnlineLog::Reset();
  OnlineLog::Add("x", 3, false);
  OnlineLog::Add("y", 0, false);
  EXPECT_EQ(OnlineLog::GetLogText(), "x spot3 y ");
}

TEST_F(OnlineLogTest, ResetClearsTheTextTheCountAndTheTimings) {
  OnlineLog::Add("x", 0, true);
  OnlineLog::AddWifiDisconnectCount();
  OnlineLog::AddUseTime(1.0f);
  OnlineLog::Reset();
  EXPECT_EQ(OnlineLog::GetLogText(), "");
  EXPECT_EQ(OnlineLog::WifiDisconnectCount(), 0);
  ASSERT_TRUE(OnlineLog::UseTimeList());
  EXPECT_TRUE(OnlineLog::UseTimeList()->empty());
}

// Both bounds are exclusive: 0 and 30 are dropped and 29.5 is the one kept.
TEST_F(OnlineLogTest, OnlyTimingsBetweenZeroAndThirtySecondsAreKept) {
  OnlineLog::AddUseTime(0.0f);
  OnlineLog::AddUseTime(30.0f);
  OnlineLog::AddUseTime(29.5f);
  EXPECT_EQ(OnlineLog::UseTimeList()->size(), 1u);
}

TEST_F(OnlineLogTest, TheAverageCheckReportsOnlyAboveItsLimitAndThenStartsAgain) {
  // The sum is 10 over five values, so the average is 2.00. With the check off, asking for the
  // report leaves the timings in place.
  for (float t : {1.0f, 2.0f, 3.0f, 2.0f, 2.0f}) OnlineLog::AddUseTime(t);
  EXPECT_EQ(OnlineLog::GetIntentionalDelayCheck(), "");  // the check is off by default
  EXPECT_EQ(OnlineLog::UseTimeList()->size(), 5u);

  // An average of 2.00 is above 1.5, so the report is made and the list is emptied with it.
  OnlineGameParameter::IntentionalDelayCheck = 1.5f;
  EXPECT_EQ(OnlineLog::GetIntentionalDelayCheck(),
            "average 2.00\ncount 5\n\n1.00,\n2.00,\n3.00,\n2.00,\n2.00");
  EXPECT_TRUE(OnlineLog::UseTimeList()->empty());

  // The average is 2.00 again and the limit is still 1.5, so the number of values alone keeps the
  // report back.
  for (float t : {2.0f, 2.0f, 2.0f, 2.0f}) OnlineLog::AddUseTime(t);
  EXPECT_EQ(OnlineLog::GetIntentionalDelayCheck(), "");  // four values are too few
}

TEST(OnlineLogNames, ReachabilityHasItsJapaneseName) {
  EXPECT_EQ(OnlineLog::NetworkReachabilityJp(engine::NetworkReachability::NotReachable), "未接続");
  EXPECT_EQ(OnlineLog::NetworkReachabilityJp(engine::NetworkReachability::ReachableViaCarrierDataNetwork),
            "モバイル通信");
  EXPECT_EQ(OnlineLog::NetworkReachabilityJp(engine::NetworkReachability::ReachableViaLocalAreaNetwork), "Wi-Fi");
  // A value that matches no enumerator gets the fallback name.
  EXPECT_EQ(OnlineLog::NetworkReachabilityJp(static_cast<engine::NetworkReachability>(9)), "不明");
}

}  // namespace
