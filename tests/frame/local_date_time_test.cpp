/*
 * Sets LocalDateTime's static clock source to a fixed instant, then to one that moves, then to
 * none, and checks what Now and UtcNow make of it. The fixture clears the source after each test,
 * since it would otherwise carry over into the next.
 */
#include <gtest/gtest.h>

#include "frame/local_date_time.h"

namespace {

class WallClock : public ::testing::Test {
 protected:
  void TearDown() override { LocalDateTime::SetClockSource(nullptr); }
};

TEST_F(WallClock, AFixedClockGivesItsLocalTimeAndTheMatchingUtc) {
  LocalDateTime::SetFixedClock({2026, 1, 1, 8, 30, 5}, 9 * 3600);
  EXPECT_EQ(LocalDateTime::Now(), (LocalDateTime{2026, 1, 1, 8, 30, 5}));
  EXPECT_EQ(LocalDateTime::UtcNow(), (LocalDateTime{2025, 12, 31, 23, 30, 5}));  // across the year
}

TEST_F(WallClock, ASourceThatMovesIsReadEachTime) {
  std::int64_t now = LocalDateTime{2024, 2, 28, 23, 59, 59}.ToEpochSeconds();
  // The lambda holds now by reference, so adding to it moves the clock without a new source;
  // offset 0 makes local time and UTC equal.
  LocalDateTime::SetClockSource([&now] { return LocalDateTime::ClockReading{now, 0}; });
  EXPECT_EQ(LocalDateTime::Now(), (LocalDateTime{2024, 2, 28, 23, 59, 59}));
  now += 1;
  EXPECT_EQ(LocalDateTime::Now(), (LocalDateTime{2024, 2, 29, 0, 0, 0}));  // a leap day
  now += 86400;
  EXPECT_EQ(LocalDateTime::UtcNow(), (LocalDateTime{2024, 3, 1, 0, 0, 0}));
}

TEST_F(WallClock, WithoutASourceTheSystemClockIsRead) {
  LocalDateTime::ClockReading before = LocalDateTime::SystemReading();
  std::int64_t utc = LocalDateTime::UtcNow().ToEpochSeconds();
  EXPECT_GE(utc, before.utcSeconds);
  EXPECT_LE(utc, before.utcSeconds + 5);
  EXPECT_EQ(LocalDateTime::FromEpochSeconds(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

}  // namespace
