/*
 * Turns a moment into ISO 8601 text and back without losing the instant or the zone it was read
 * in. Now and Parse subtract the zone to get UTC seconds, and ToText adds it again to show the
 * local reading. LocalDateTime does the calendar arithmetic in both directions.
 */
#include "servicekit/retention_instant.h"

#include <cstdio>
#include <cstdlib>

#include "frame/local_date_time.h"

namespace {

// Reads exactly count digits, so signs and spaces fail. The caller must make sure at + count stays
// within the text; on failure value holds a partial number.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

RetentionInstant RetentionInstant::Now() {
  const std::int64_t utc = LocalDateTime::UtcNow().ToEpochSeconds();
  const std::int64_t local = LocalDateTime::Now().ToEpochSeconds();
  // Two readings of a running clock may straddle a second; zones are whole minutes.
  const std::int64_t offset = (local - utc + (local >= utc ? 30 : -30)) / 60 * 60;
  return {utc, static_cast<int>(offset)};
}

RetentionInstant RetentionInstant::Earliest() { return {LocalDateTime{}.ToEpochSeconds(), 0}; }

std::string RetentionInstant::ToText() const {
  const LocalDateTime local = LocalDateTime::FromEpochSeconds(utcSeconds + utcOffsetSeconds);
  // The sign is printed on its own, so hours and minutes need the absolute value: -19800 gives
  // '-', 5 and 330 % 60 = 30, hence "-05:30".
  const int offset = std::abs(utcOffsetSeconds);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.year, local.month, local.day,
                local.hour, local.minute, local.second, utcOffsetSeconds < 0 ? '-' : '+', offset / 3600,
                offset / 60 % 60);
  return text;
}

std::optional<RetentionInstant> RetentionInstant::Parse(const std::string& text) {
  // "YYYY-MM-DDTHH:MM:SS" then "Z" or "+HH:MM" / "-HH:MM".
  if (text.size() != 20 && text.size() != 25) return std::nullopt;
  LocalDateTime local;
  if (!Digits(text, 0, 4, local.year) || text[4] != '-' || !Digits(text, 5, 2, local.month) || text[7] != '-' ||
      !Digits(text, 8, 2, local.day) || text[10] != 'T' || !Digits(text, 11, 2, local.hour) || text[13] != ':' ||
      !Digits(text, 14, 2, local.minute) || text[16] != ':' || !Digits(text, 17, 2, local.second))
    return std::nullopt;
  int offset = 0;
  if (text.size() == 20) {
    if (text[19] != 'Z') return std::nullopt;
  } else {
    int hours = 0, minutes = 0;
    const char sign = text[19];
    if ((sign != '+' && sign != '-') || !Digits(text, 20, 2, hours) || text[22] != ':' ||
        !Digits(text, 23, 2, minutes) || hours > 23 || minutes > 59)
      return std::nullopt;
    // The sign covers the minutes too: "-05:30" is -(18000 + 1800) = -19800.
    offset = (hours * 3600 + minutes * 60) * (sign == '-' ? -1 : 1);
  }
  if (local.year < 1 || local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31 || local.hour > 23 ||
      local.minute > 59 || local.second > 59)
    return std::nullopt;
  // A day past the month's end (31 April) would roll into the next month: not a date.
  if (LocalDateTime::FromEpochSeconds(local.ToEpochSeconds()) != local) return std::nullopt;
  // Local time minus offset is UTC: 10:00 at +09:00 is 01:00 UTC.
  return RetentionInstant{local.ToEpochSeconds() - offset, offset};
}
