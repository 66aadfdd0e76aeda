/*
 * Maps settings, counters and record slots to keys of the store and supplies a default where a key
 * is absent. The macros generate the plain accessor pairs; the methods written out below them add
 * a first value worked out at run time, a clamp, or several keys for one value. Saved data is
 * found by the exact key text, so a changed key makes the old value read as absent.
 */
#include "frame/save_data.h"

#include <algorithm>

#include "frame/localization.h"
#include "frame/save_data_store.h"
#include "platform/engine/application.h"

namespace {

using namespace save_data_store;

// Exactly 1 means true; a stored 2 reads as false, whatever the default.
bool Flag(const std::string& key, int def) { return GetInt(key, def) == 1; }
void SetFlag(const std::string& key, bool v) { SetInt(key, v ? 1 : 0); }
// Key("Mark") gives "SaveData.MarkKey", the same text as the constant MarkKey in the header; the
// two must stay equal.
std::string Key(const char* name) { return std::string("SaveData.") + name + "Key"; }

const char* const TimeParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace

// The accessor's name becomes part of its key: SAVE_FLAG(Mark, 1) makes Mark and SetMark on
// "SaveData.MarkKey", on by default. Renaming an accessor here therefore loses its stored value.
#define SAVE_FLAG(Name, def)                                            \
  bool SaveData::Name() { return Flag(Key(#Name), def); }              \
  void SaveData::Set##Name(bool v) { SetFlag(Key(#Name), v); }
// Takes the key separately, since the AppRate counters use bare keys without the "SaveData."
// prefix.
#define SAVE_INT(Name, key, def)                                        \
  int SaveData::Name() { return GetInt(key, def); }                    \
  void SaveData::Set##Name(int v) { SetInt(key, v); }

SAVE_FLAG(Mode2D, 1)
SAVE_FLAG(ChessAnime, 1)
SAVE_FLAG(ChessAnimeFast, 1)
SAVE_FLAG(White, 1)
SAVE_FLAG(Mark, 1)
SAVE_FLAG(Dominance, 0)
SAVE_FLAG(CPUFellow, 0)
SAVE_FLAG(DispNetPlay, 0)
SAVE_FLAG(GameSettingVSOnlineJp, 1)
SAVE_FLAG(GameSettingVSOnlineEn, 1)
SAVE_INT(CPULevel, Key("CPULevel"), 1)
SAVE_INT(CPU2Level, Key("CPU2Level"), 1)
SAVE_INT(VideoNum, Key("VideoNum"), 5)
SAVE_INT(PlayCount, Key("PlayCount"), 0)
SAVE_INT(WinCount, Key("WinCount"), 0)
SAVE_INT(Drop, Key("Drop"), 0)
SAVE_INT(Handicap, Key("Handicap"), 0)
SAVE_INT(AppRateFlg, "AppRateFlgSave", 0)
SAVE_INT(AppRateCount, "AppRateCountSave", 0)

#undef SAVE_FLAG
#undef SAVE_INT

std::string SaveData::PublicId() { return GetString(Key("PublicId"), ""); }
void SaveData::SetPublicId(const std::string& v) { SetString(Key("PublicId"), v); }

bool SaveData::Japanese() {
  const std::string key = "SaveData.LanguageKey";
  // The first read stores the device's language as the choice, so a later change of the device's
  // language has no effect on it.
  if (!HasKey(key)) {
    bool japanese = systemLanguageIsJapanese ? systemLanguageIsJapanese()
                                             : engine::Application::systemLanguage() == engine::SystemLanguage::Japanese;
    SetInt(key, japanese ? 1 : 0);
  }
  return GetInt(key, 1) == 1;
}
void SaveData::SetJapanese(bool v) { SetFlag("SaveData.LanguageKey", v); }

std::string SaveData::MarketURL() { return "market://details?id=" + engine::Application::identifier(); }

bool SaveData::HasMode2D() { return HasKey(Key("Mode2D")); }

bool SaveData::CPU() {
  // The first read fixes the value: with online play selected at that moment false is stored,
  // otherwise true. Later changes to the online settings do not alter it; SetCPU does.
  if (!HasKey(Key("CPU"))) SetFlag(Key("CPU"), !GameSettingVSOnline());
  return GetInt(Key("CPU"), 1) == 1;
}
void SaveData::SetCPU(bool v) { SetFlag(Key("CPU"), v); }

// The stored count is outside data as far as the slot code is concerned: a damaged or edited
// value must neither overflow the slot count nor make the screens walk billions of slots.
int SaveData::KifuExtention() { return std::clamp(GetInt("KifuExtentionSave", 0), 0, KifuExtentionMax); }
// Stored as given, with the limit applied on reading: 120 written here reads back as 90.
void SaveData::SetKifuExtention(int v) { SetInt("KifuExtentionSave", v); }

// Between 10 and 100, as the extension is read clamped to 0..90.
int SaveData::UserKifuMax() { return KifuExtention() + UserKifuMaxFix; }

bool SaveData::GameSettingVSOnline() {
  // With DispNetPlay off, neither language's online setting counts.
  if (!DispNetPlay()) return false;
  return Japanese() ? GameSettingVSOnlineJp() : GameSettingVSOnlineEn();
}

void SaveData::SetLanguage() { Localization::Initialize(Japanese() ? "Japanese" : "English"); }

void SaveData::UserKifuRecord(int no, const std::string& kifu, const std::string& log) {
  SetString("UserKifuSave" + std::to_string(no), kifu);
  SetString("UserLogSave" + std::to_string(no), log);
}
std::string SaveData::UserKifuLoad(int no) { return GetString("UserKifuSave" + std::to_string(no), ""); }
std::string SaveData::UserLogLoad(int no) { return GetString("UserLogSave" + std::to_string(no), ""); }
void SaveData::UserKifuDeleteAll() {
  // Slots count from 1, and an extension of 20 clears slots 1 to 30. They are overwritten with
  // empty strings, which the load methods also return for a slot never written.
  for (int n = 1; n <= UserKifuMax(); ++n) UserKifuRecord(n, "", "");
}

void SaveData::SaveAdShowTime(const LocalDateTime& t) {
  const int parts[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  for (int i = 0; i < 6; ++i) SetInt(std::string("AdShowTimeSaveKey") + TimeParts[i], parts[i]);
}

std::optional<LocalDateTime> SaveData::LoadAdShowTime() {
  // The year's key stands for the whole time: without it no time was saved, while another missing
  // part reads as 0.
  if (!HasKey("AdShowTimeSaveKeyYear")) return std::nullopt;
  int parts[6];
  for (int i = 0; i < 6; ++i) parts[i] = GetInt(std::string("AdShowTimeSaveKey") + TimeParts[i], 0);
  return LocalDateTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

int SaveData::GetPieceDead(ChessPieceType type) { return GetInt(Key("PieceDead") + PieceTypeName(type), 0); }
void SaveData::AddPieceDead(ChessPieceType type, int addValue) {
  SetInt(Key("PieceDead") + PieceTypeName(type), GetPieceDead(type) + addValue);
}

namespace {
// The temporary count has its own key, ending in "_": castling uses
// "SaveData.SpecialMoveKeyCastling" and "SaveData.SpecialMoveKeyCastling_".
std::string SpecialKey(ChessSpecialMove move, bool temp) {
  return Key("SpecialMove") + SpecialMoveName(move) + SaveData::GetTempText(temp);
}
}  // namespace

int SaveData::GetSpecialMove(ChessSpecialMove move, bool temp) { return GetInt(SpecialKey(move, temp), 0); }
void SaveData::SetSpecialMove(ChessSpecialMove move, bool temp, int value) { SetInt(SpecialKey(move, temp), value); }
void SaveData::AddSpecialMove(ChessSpecialMove move, bool temp, int addValue) {
  int value = GetSpecialMove(move, temp) + addValue;
  // The count stops at zero: 1 plus -3 stores 0.
  SetSpecialMove(move, temp, value < 0 ? 0 : value);
}
