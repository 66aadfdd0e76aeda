/*
 * Holds string constants and one integer, all fixed at compile time, so the class has no state and
 * is used without an instance. The names are plain char pointers to literals, which live as long
 * as the program, so a pointer may be kept without copying the text.
 */
#pragma once

// Form-field names of the "/History/" actions, and the app version they carry.
class Post {
 public:
  static constexpr const char* GenerateId = "generate_id";
  static constexpr const char* Kifu = "kifu";
  static constexpr const char* Count50 = "count50";
  static constexpr const char* DropType = "drop_type";
  static constexpr const char* Handicap = "handicap";
  static constexpr const char* CpuLevel = "cpu_level";
  static constexpr const char* Result = "result";
  static constexpr const char* PlayTime = "play_time";
  static constexpr const char* PlayCount = "play_count";
  static constexpr const char* PlayOrder = "play_order";
  static constexpr const char* PlayUnique = "play_unique";
  static constexpr const char* NetPlay = "net_play";
  static constexpr const char* GenerateId1 = "generate_id_1";
  static constexpr const char* GenerateId2 = "generate_id_2";
  static constexpr const char* Friend = "friend";
  static constexpr const char* StageNo = "stage_no";
  static constexpr const char* TotalMove = "total_move";
  static constexpr const char* Move = "move";
  static constexpr const char* Matta = "matta";
  static constexpr const char* Hint = "hint";
  static constexpr const char* AppVer = "app_ver";
  // An int, unlike the names above, so placing it in text takes a conversion such as
  // std::to_string.
  static constexpr int AppVerCode = 51;
};
