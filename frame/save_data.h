#pragma once

#include <optional>
#include <string>

#include "frame/local_date_time.h"
#include "frame/piece_kinds.h"

// Every stored setting, counter and record slot, read and written straight through the
// key-value store (nothing cached, nothing saved here: the store saves on pause and quit).
class SaveData {
 public:
  // The app's page in the store, opened by the update and rating prompts: a market link to the
  // package the app is (the engine's identifier fact, which analytics sends too).
  static std::string MarketURL();
  static constexpr int UserKifuMaxFix = 10;
  static constexpr int KifuExtentionMax = 90;
  static constexpr int KifuExtentionPlus = 10;
  static constexpr int DefaultVideoNum = 5;
  static inline int CPULevelMax = 10;

  static constexpr const char* AdShowTimeSaveKey = "AdShowTimeSaveKey";
  static constexpr const char* UserKifuSave = "UserKifuSave";
  static constexpr const char* UserLogSave = "UserLogSave";
  static constexpr const char* KifuExtentionSave = "KifuExtentionSave";
  static constexpr const char* AppRateFlgSave = "AppRateFlgSave";
  static constexpr const char* AppRateCountSave = "AppRateCountSave";
  static constexpr const char* PublicIdKey = "SaveData.PublicIdKey";
  static constexpr const char* JapaneseKey = "SaveData.LanguageKey";
  static constexpr const char* Mode2DKey = "SaveData.Mode2DKey";
  static constexpr const char* ChessAnimeKey = "SaveData.ChessAnimeKey";
  static constexpr const char* ChessAnimeFastKey = "SaveData.ChessAnimeFastKey";
  static constexpr const char* WhiteKey = "SaveData.WhiteKey";
  static constexpr const char* MarkKey = "SaveData.MarkKey";
  static constexpr const char* DominanceKey = "SaveData.DominanceKey";
  static constexpr const char* CPUKey = "SaveData.CPUKey";
  static constexpr const char* CPULevelKey = "SaveData.CPULevelKey";
  static constexpr const char* CPUFellowKey = "SaveData.CPUFellowKey";
  static constexpr const char* CPU2LevelKey = "SaveData.CPU2LevelKey";
  static constexpr const char* VideoNumKey = "SaveData.VideoNumKey";
  static constexpr const char* DispNetPlayKey = "SaveData.DispNetPlayKey";
  static constexpr const char* GameSettingVSOnlineJpKey = "SaveData.GameSettingVSOnlineJpKey";
  static constexpr const char* GameSettingVSOnlineEnKey = "SaveData.GameSettingVSOnlineEnKey";
  static constexpr const char* PlayCountKey = "SaveData.PlayCountKey";
  static constexpr const char* WinCountKey = "SaveData.WinCountKey";
  static constexpr const char* PieceDeadKey = "SaveData.PieceDeadKey";
  static constexpr const char* SpecialMoveKey = "SaveData.SpecialMoveKey";
  static constexpr const char* DropKey = "SaveData.DropKey";
  static constexpr const char* HandicapKey = "SaveData.HandicapKey";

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
  // Read clamped to 0..KifuExtentionMax, whatever the store holds.
  static int KifuExtention();
  static void SetKifuExtention(int v);
  static int UserKifuMax();

  static bool GameSettingVSOnline();
  // Selects the text language of the text table.
  static void SetLanguage();
  // Kept for callers that set it; the text table is asked directly.
  static inline void (*languageSelector)(const std::string& language) = nullptr;
  // Whether the device's language is Japanese, for the first read of the language flag; the
  // engine's system language when unset.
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
