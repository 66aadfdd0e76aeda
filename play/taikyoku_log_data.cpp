#include "play/taikyoku_log_data.h"

#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "play/kifu_notation.h"

namespace {

// Plain decimal with an optional '-', and it must fit: a value that does not would come back
// as some other number and be written out that way.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsPlayerType(int value) {
  return value == static_cast<int>(PlayerType::Player) ||
         (value >= static_cast<int>(PlayerType::Cpu1) && value <= static_cast<int>(PlayerType::Cpu10));
}

bool IsResult(int value) { return value >= TaikyokuLogData::WIN && value <= TaikyokuLogData::DRAW; }

std::optional<TaikyokuLogData> Refuse(std::string* problem, std::string why) {
  if (problem) *problem = std::move(why);
  return std::nullopt;
}

std::optional<int> Digits(const std::string& text, size_t pos, size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

TaikyokuLogData::TaikyokuLogData(LocalDateTime date, PlayerType playerType, int sente, int nante, int result,
                                 int drop, int handicap, std::string title)
    : date(date), playerType(playerType), sente(sente), nante(nante), result(result), drop(drop),
      handicap(handicap), title(ReplaceSplit(title)) {}

void TaikyokuLogData::SetTitle(const std::string& newTitle) { title = ReplaceSplit(newTitle); }

void TaikyokuLogData::ReplaceSplit() { title = ReplaceSplit(title); }

std::string TaikyokuLogData::ReplaceSplit(const std::string& text) {
  std::string cleaned;
  for (char c : text) {
    if (c != '_' && c != ',') cleaned += c;
  }
  return cleaned;
}

std::string TaikyokuLogData::FormatDate(const LocalDateTime& d) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return buffer;
}

std::optional<LocalDateTime> TaikyokuLogData::ParseDate(const std::string& text) {
  // "yyyy/MM/dd HH:mm:ss", exactly.
  if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::string TaikyokuLogData::GetToString() const {
  return FormatDate(date) + "," + std::to_string(static_cast<int>(playerType)) + "," + std::to_string(sente) + "," +
         std::to_string(nante) + "," + std::to_string(result) + "," + std::to_string(drop) + "," +
         std::to_string(handicap) + "," + title;
}

std::optional<TaikyokuLogData> TaikyokuLogData::FromString(const std::string& text, std::string* problem) {
  auto fields = KifuNotation::Split(text, ',');
  if (fields.size() != 8 && fields.size() != 6) {
    return Refuse(problem, std::to_string(fields.size()) + " fields, not 8 or 6");
  }
  auto date = ParseDate(fields[0]);
  if (!date) return Refuse(problem, "the date is not a time of the calendar");
  static const char* const names[] = {"playerType", "sente", "nante", "result", "drop", "handicap"};
  const bool legacy = fields.size() == 6;
  std::vector<int> ints;
  size_t intCount = legacy ? 4 : 6;
  for (size_t i = 1; i <= intCount; ++i) {
    auto value = ParseInt(fields[i]);
    if (!value) return Refuse(problem, std::string(names[i - 1]) + " is not a 32-bit whole number");
    ints.push_back(*value);
  }
  if (!IsPlayerType(ints[0])) {
    return Refuse(problem, "playerType " + std::to_string(ints[0]) + " is neither -1 nor a level 1 to 10");
  }
  if (!IsResult(ints[3])) return Refuse(problem, "result " + std::to_string(ints[3]) + " is not 0, 1 or 2");
  TaikyokuLogData data;
  data.date = *date;
  data.playerType = static_cast<PlayerType>(ints[0]);
  data.sente = ints[1];
  data.nante = ints[2];
  data.result = ints[3];
  if (!legacy) {
    data.drop = ints[4];
    data.handicap = ints[5];
  }
  data.SetTitle(fields.back());
  return data;
}
