// A moment kept as text so that it reads back as the same instant whatever zone the device is in
// later: ISO 8601 local date and time to the second with its UTC offset,
// "2026-03-01T10:00:00+09:00" ("Z" also reads as "+00:00").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RetentionInstant {
  std::int64_t utcSeconds = 0;  // since 1970-01-01 00:00 UTC
  int utcOffsetSeconds = 0;     // east of UTC, of the local reading it came from

  // The wall clock now (LocalDateTime's clock, so tests set it there).
  static RetentionInstant Now();
  // 0001-01-01T00:00:00Z: the earliest moment the text form holds.
  static RetentionInstant Earliest();

  std::string ToText() const;
  // Nullopt for any other text (no offset, a date that does not exist, stray characters).
  static std::optional<RetentionInstant> Parse(const std::string& text);

  bool operator==(const RetentionInstant&) const = default;
};
