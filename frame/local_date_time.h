// A wall-clock moment to the second: what the stored pause time and the match log hold.
// NowEpochSeconds() reads the same clock to the sub-second.
// Now() and UtcNow() read one clock source: the system clock unless a test sets its own.
#pragma once

#include <cstdint>
#include <functional>

struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // One reading of the wall clock: seconds since 1970-01-01 00:00 UTC and the local offset east
  // of UTC at that moment.
  struct ClockReading {
    std::int64_t utcSeconds = 0;
    int utcOffsetSeconds = 0;
    // The part of the current second that has passed, 0 to 999999999.
    int nanoseconds = 0;
  };
  using ClockSource = std::function<ClockReading()>;

  // The local time now.
  static LocalDateTime Now();
  // The time in UTC now.
  static LocalDateTime UtcNow();
  // The local time now as seconds since 1970-01-01 00:00 of the local zone, with the part of the
  // current second that has passed (the fields above keep whole seconds only).
  static double NowEpochSeconds();

  // Replaces the clock; null puts the system clock back.
  static void SetClockSource(ClockSource source);
  // A clock that stands at this local time with this offset, until set again.
  static void SetFixedClock(const LocalDateTime& local, int utcOffsetSeconds = 0);
  static ClockReading SystemReading();

  // Whole seconds since 1970-01-01 00:00 of the same zone as the fields.
  std::int64_t ToEpochSeconds() const;
  static LocalDateTime FromEpochSeconds(std::int64_t seconds);

  bool operator==(const LocalDateTime&) const = default;
};
