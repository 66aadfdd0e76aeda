/*
 * Reads the wall clock through one replaceable source shared by all threads, and converts between
 * calendar fields and epoch seconds. Each query takes a single reading, so the seconds and offset
 * it combines belong to the same moment. Local time is the UTC seconds plus the offset, split into
 * fields as if it were UTC.
 */
#include "frame/local_date_time.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

// The mutex guards the source; an empty source selects the system clock.
struct ClockHolder {
  std::mutex mutex;
  LocalDateTime::ClockSource source;
};

ClockHolder& Holder() {
  static ClockHolder holder;
  return holder;
}

LocalDateTime::ClockReading Read() {
  LocalDateTime::ClockSource source;
  {
    ClockHolder& h = Holder();
    std::lock_guard lock(h.mutex);
    // Copied under the lock but called after its release, so a source may itself call
    // SetClockSource without deadlocking.
    source = h.source;
  }
  return source ? source() : LocalDateTime::SystemReading();
}

// Floor division, so moments before 1970 fall into the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LocalDateTime::ClockReading LocalDateTime::SystemReading() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  // Rounding down rather than toward zero keeps the nanoseconds non-negative before 1970 too.
  const auto whole = floor<seconds>(since);
  std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm tm{};
  localtime_r(&t, &tm);
  return {static_cast<std::int64_t>(t), static_cast<int>(tm.tm_gmtoff),
          static_cast<int>(duration_cast<nanoseconds>(since - whole).count())};
}

LocalDateTime LocalDateTime::Now() {
  ClockReading r = Read();
  return FromEpochSeconds(r.utcSeconds + r.utcOffsetSeconds);
}

LocalDateTime LocalDateTime::UtcNow() { return FromEpochSeconds(Read().utcSeconds); }

double LocalDateTime::NowEpochSeconds() {
  ClockReading r = Read();
  return static_cast<double>(r.utcSeconds + r.utcOffsetSeconds) + r.nanoseconds / 1e9;
}

void LocalDateTime::SetClockSource(ClockSource source) {
  ClockHolder& h = Holder();
  std::lock_guard lock(h.mutex);
  h.source = std::move(source);
}

void LocalDateTime::SetFixedClock(const LocalDateTime& local, int utcOffsetSeconds) {
  // Subtracting the offset here cancels its addition in Now(), which then returns exactly the
  // given fields.
  ClockReading reading{local.ToEpochSeconds() - utcOffsetSeconds, utcOffsetSeconds};
  SetClockSource([reading] { return reading; });
}

std::int64_t LocalDateTime::ToEpochSeconds() const {
  using namespace std::chrono;
  sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromEpochSeconds(std::int64_t seconds) {
  using namespace std::chrono;
  std::int64_t dayCount = FloorDiv(seconds, 86400);
  // Always 0 to 86399: for -1 second the day is -1 and the rest 86399, giving 1969-12-31 23:59:59.
  std::int64_t rest = seconds - dayCount * 86400;
  year_month_day ymd{sys_days{days{dayCount}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}
