/*
 * Converts a match record to and from its one-line text. GetToString joins the fields with ',',
 * and FromString splits them again, reads the date with ParseDate and the numbers with ParseInt,
 * and gives up at the first of these that does not read. The format has no escaping, so
 * ReplaceSplit removes ',' and the log's record separator '_' from titles instead. title is a
 * public field, so code that sets it directly must call ReplaceSplit before the record is written.
 */
#include "play/taikyoku_log_data.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "play/kifu_notation.h"

namespace {

// Reads an optional '-' and decimal digits, at most ten characters in all; spaces, '+', a lone '-'
// and an empty text give nothing. "-12" starts at index 1, builds 1 and then 12, and is negated at
// the end.
std::optional<int> ParseInt(const std::string& text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    i = 1;
    if (text.size() == 1) return std::nullopt;
  }
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  // Ten digits can exceed an int: such a field is damage, not a number to wrap.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Reads exactly count digits from pos, without a sign. The length test comes first because the
// loop indexes text directly.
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
  // Digits cannot return a negative number, so hour, minute and second need only an upper limit.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::string TaikyokuLogData::GetToString() const {
  return FormatDate(date) + "," + std::to_string(static_cast<int>(playerType)) + "," + std::to_string(sente) + "," +
         std::to_string(nante) + "," + std::to_string(result) + "," + std::to_string(drop) + "," +
         std::to_string(handicap) + "," + title;
}

std::optional<TaikyokuLogData> TaikyokuLogData::FromString(const std::string& text) {
  auto fields = KifuNotation::Split(text, ',');
  if (fields.size() != 8 && fields.size() != 6) return std::nullopt;
  auto date = ParseDate(fields[0]);
  if (!date) return std::nullopt;
  std::vector<int> ints;
  // Between the date and the title lie six numbers in the eight-field form and four in the
  // six-field form, where drop and handicap keep their default of 0.
  size_t intCount = fields.size() == 8 ? 6 : 4;
  for (size_t i = 1; i <= intCount; ++i) {
    auto value = ParseInt(fields[i]);
    if (!value) return std::nullopt;
    ints.push_back(*value);
  }
  TaikyokuLogData data;
  data.date = *date;
  data.playerType = static_cast<PlayerType>(ints[0]);
  data.sente = ints[1];
  data.nante = ints[2];
  data.result = ints[3];
  if (intCount == 6) {
    data.drop = ints[4];
    data.handicap = ints[5];
  }
  data.SetTitle(fields.back());
  return data;
}
