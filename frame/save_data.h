#pragma once

#include <optional>
#include <string>

#include "frame/local_date_time.h"
#include "frame/piece_kinds.h"

// Every stored setting, counter and record slot, read and written straight through the
// key-value store (nothing cached, nothing saved here: the store saves on pause and quit).
class SaveData {
 public:
  static constexpr int UserKifuMaxFix = 10;
  static constexpr int KifuExtentionMax = 90;

  static std::string PublicId();
  static void SetPublicId(const std::string& v);
  static bool Japanese();
  static void SetJapanese(bool v);
  static bool Mode2D();
  static void SetMode2D(bool v);
  static bool HasMode2D();
  static bool ChessAnime();
  static void SetChessAnime(bool v);
  static bool ChessAnimeFast();
  static void SetChessAnimeFast(bool v);
  static bool White();
  static void SetWhite(bool v);
  static bool Mark();
  static void SetMark(bool v);
  static bool Dominance();
  static void SetDominance(bool v);
  static bool CPU();
  static void SetCPU(bool v);
  static int CPULevel();
  static void SetCPULevel(int v);
  static bool CPUFellow();
  static void SetCPUFellow(bool v);
  static int CPU2Level();
  static void SetCPU2Level(int v);
  static int VideoNum();
  static void SetVideoNum(int v);
  static bool DispNetPlay();
  static void SetDispNetPlay(bool v);
  static bool GameSettingVSOnlineJp();
  static void SetGameSettingVSOnlineJp(bool v);
  static bool GameSettingVSOnlineEn();
  static void SetGameSettingVSOnlineEn(bool v);
  static int PlayCount();
  static void SetPlayCount(int v);
  static int WinCount();
  static void SetWinCount(int v);
  static int Drop();
  static void SetDrop(int v);
  static int Handicap();
  static void SetHandicap(int v);
  static int AppRateFlg();
  static void SetAppRateFlg(int v);
  static int AppRateCount();
  static void SetAppRateCount(int v);
  static int KifuExtention();
  static void SetKifuExtention(int v);
  static int UserKifuMax();

  static bool GameSettingVSOnline();
  // Selects the text language; the text table installs the selector it needs.
  static void SetLanguage();
  static inline void (*languageSelector)(const std::string& language) = nullptr;
  // Whether the device's language is Japanese, for the first read of the language flag.
  static inline bool (*systemLanguageIsJapanese)() = nullptr;

  static void UserKifuRecord(int no, const std::string& kifu, const std::string& log);
  static std::string UserKifuLoad(int no);
  static std::string UserLogLoad(int no);
  static void UserKifuDeleteAll();

  static void SaveAdShowTime(const LocalDateTime& time);
  static std::optional<LocalDateTime> LoadAdShowTime();

  static int GetPieceDead(ChessPieceType type);
  static void AddPieceDead(ChessPieceType type, int addValue);
  static int GetSpecialMove(ChessSpecialMove move, bool temp);
  static void SetSpecialMove(ChessSpecialMove move, bool temp, int value);
  static void AddSpecialMove(ChessSpecialMove move, bool temp, int addValue);
  static std::string GetTempText(bool temp) { return temp ? "_" : ""; }
};
