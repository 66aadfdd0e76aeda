// The per-user key-value store: int, float and text values by key, kept in memory and written to
// one file. Save() writes at once, except inside a frame of the main loop: the saves a frame asks
// for are written once, at its end. The store also saves by itself when the app is paused or quits.
//
//   store::Prefs::Open(store::Prefs::DefaultPath());   // at start-up, before the first scene
//   store::Prefs::SetInt("SaveData.PlayCountKey", 3);
//   store::Prefs::Save();
//
// Until Open() is called the store lives in memory only (tests rely on that). A missing file is an
// empty store; a damaged one is logged, renamed aside ("<file>.corrupt-<time>") and the game goes
// on with its backup, the last good file ("<file>.bak"), or an empty store when that is damaged
// too. A file that cannot be read (no permission, no regular file, or damaged where it cannot be
// moved aside) is left alone and never saved over; the game goes on with the backup then too.
//
// A key holds one value of one type. Reading it as another type gives the caller's default, and
// writing it with another type replaces the value; HasKey is true whatever the type.
//
// Meant for the main loop; calls are also serialised by a lock so a stray call from another thread
// cannot corrupt it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace store {

class Prefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Erases every key.
  static void DeleteAll();
  // Writes the store to its file now, or, called on the main loop during a frame, at the end of
  // that frame (true then; a failure is logged when the write runs). False (and an error log)
  // when the write failed; the values stay in memory and the next save tries again. True
  // without a file (memory-only store).
  static bool Save();

  // Told the file and the size of every write of the store's file, before it is made (tests
  // count writes with it). Empty to stop.
  using WriteObserver = std::function<void(const std::filesystem::path& file, std::size_t bytes)>;
  static void SetWriteObserver(WriteObserver observer);

  // Loads the store from path and makes path its file from now on (unsaved changes are dropped).
  static void Open(const std::filesystem::path& path);
  // Back to an empty, memory-only store (tests).
  static void Close();
  // The file in use; empty while memory-only.
  static std::filesystem::path path();
  // $XDG_DATA_HOME/chess-game/prefs.dat, or ~/.local/share/chess-game/prefs.dat.
  static std::filesystem::path DefaultPath();
};

}  // namespace store
