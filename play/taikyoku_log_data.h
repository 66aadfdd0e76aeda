#pragma once

#include <optional>
#include <string>

#include "frame/local_date_time.h"
#include "frame/player_type.h"

// One match-log record: "yyyy/MM/dd HH:mm:ss,playerType,sente,nante,result,drop,handicap,title".
class TaikyokuLogData {
 public:
  static constexpr int WIN = 0;
  static constexpr int LOSE = 1;
  static constexpr int DRAW = 2;

  LocalDateTime date;
  PlayerType playerType = PlayerType::Player;
  int sente = 0;
  int nante = 0;
  int result = 0;
  int drop = 0;
  int handicap = 0;
  std::string title;

  TaikyokuLogData() = default;
  TaikyokuLogData(LocalDateTime date, PlayerType playerType, int sente, int nante, int result, int drop,
                  int handicap, std::string title);

  void SetTitle(const std::string& newTitle);
  std::string GetToString() const;
  // Eight fields, or the older six-field form without the variants. Anything else, a date or
  // number that does not read (or fit an int), a date that is no calendar day, an opponent
  // other than -1 or a level 1 to 10, or a result other than WIN, LOSE or DRAW gives no
  // record, and problem (when given) says which.
  static std::optional<TaikyokuLogData> FromString(const std::string& text, std::string* problem = nullptr);
  void ReplaceSplit();
  static std::string ReplaceSplit(const std::string& title);

  static std::string FormatDate(const LocalDateTime& date);
  static std::optional<LocalDateTime> ParseDate(const std::string& text);
};
