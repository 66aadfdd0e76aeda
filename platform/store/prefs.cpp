#include "platform/store/prefs.h"

#include <memory>
#include <mutex>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs_codec.h"
#include "platform/store/prefs_file.h"
#include "platform/store/prefs_value.h"

namespace store {
namespace fs = std::filesystem;
namespace {

struct State {
  std::mutex mutex;
  PrefEntries entries;
  fs::path path;
  bool dirty = false;
  // False when a file exists that could be neither read nor moved aside: saving would destroy it.
  bool writable = true;
  // The refusal to save over such a file is logged once per open, not at every save.
  bool refusalLogged = false;
  // After an erase-all the old values must not live on in the backup (an account deletion).
  bool dropBackup = false;
  // A save asked for during the current frame, written once at its end.
  bool savePending = false;
  Prefs::WriteObserver writeObserver;
};

State& S() {
  static State s;
  return s;
}

template <class T>
T Get(const std::string& key, T fallback) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(key);
  if (it == s.entries.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

bool SaveLocked(State& s) {
  if (s.path.empty() || !s.dirty) return true;
  if (!s.writable) {
    if (!s.refusalLogged)
      engine::Log::Error("Prefs: not saving over " + s.path.string() + ", which could not be read");
    s.refusalLogged = true;
    return false;
  }
  // The file about to be replaced becomes the backup, but only when it still reads back whole:
  // a file damaged on disk since it was written must not push out a good backup.
  if (s.dropBackup) {
    std::error_code ec;
    std::filesystem::remove(BackupPathFor(s.path), ec);
  } else {
    FileRead current = ReadWholeFile(s.path);
    std::string why;
    if (current.status == ReadStatus::Ok && DecodePrefs(current.bytes) && !LinkAsBackup(s.path, &why))
      engine::Log::Warning("Prefs: the backup keeps the file before last (" + why + ")");
  }
  std::string error;
  const std::string bytes = EncodePrefs(s.entries);
  if (s.writeObserver) s.writeObserver(s.path, bytes.size());
  if (!WriteFileAtomically(s.path, bytes, &error)) {
    engine::Log::Error("Prefs: save failed: " + error);
    return false;
  }
  s.dirty = false;
  s.dropBackup = false;
  return true;
}

// Saves on pause and quit of whichever engine is running. The token dies with the engine's
// listener, which tells a new engine (even one at the same address) from the old one.
struct HookToken {};
std::weak_ptr<HookToken> g_hookToken;
engine::Engine* g_hookEngine = nullptr;

void FlushPending() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.savePending) return;
  s.savePending = false;
  SaveLocked(s);
}

void EnsureHooks() {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  if (!eng || !eng->IsMainThread()) return;
  if (!g_hookToken.expired() && g_hookEngine == eng) return;
  auto token = std::make_shared<HookToken>();
  eng->AddListener(
      [token](bool paused) {
        if (paused) Prefs::Save();
      },
      [token] { Prefs::Save(); });
  eng->AddSystem(engine::FrameStage::EndOfFrame, [token] { FlushPending(); });
  g_hookToken = token;
  g_hookEngine = eng;
}

template <class T>
void Set(const std::string& key, T value) {
  EnsureHooks();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.entries[key] = std::move(value);
  s.dirty = true;
}

// The backup, when it reads back whole; logs what it did either way.
bool RestoreBackup(State& s, const fs::path& path, const std::string& problem) {
  const fs::path backup = BackupPathFor(path);
  FileRead file = ReadWholeFile(backup);
  if (file.status == ReadStatus::Missing) {
    engine::Log::Error("Prefs: " + problem + "; there is no backup, starting with an empty store");
    return false;
  }
  std::string why = file.status == ReadStatus::Ok ? "" : "unreadable: " + file.error;
  if (file.status == ReadStatus::Ok) {
    if (auto entries = DecodePrefs(file.bytes, &why)) {
      s.entries = std::move(*entries);
      // The next save writes the main file again.
      s.dirty = true;
      engine::Log::Error("Prefs: " + problem + "; restored the store from its backup " + backup.string());
      return true;
    }
  }
  engine::Log::Error("Prefs: " + problem + "; the backup " + backup.string() + " is damaged too (" + why +
                     "), starting with an empty store");
  return false;
}

// A store file that exists but cannot be used is never saved over: it may be fine (a permission,
// a folder that became read-only) and is the player's. The game goes on with the backup.
void KeepUntouched(State& s, const fs::path& path, const std::string& problem) {
  s.writable = false;
  if (fs::exists(BackupPathFor(path))) {
    RestoreBackup(s, path, problem + "; it is left as it is and not saved over");
    s.dirty = false;
    return;
  }
  engine::Log::Error("Prefs: " + problem + "; starting with an empty store that will not be saved over it");
}

void LoadLocked(State& s, const fs::path& path) {
  s.entries.clear();
  s.dirty = false;
  s.writable = true;
  s.refusalLogged = false;
  s.dropBackup = false;
  s.savePending = false;
  FileRead file = ReadWholeFile(path);
  if (file.status == ReadStatus::Missing) {
    // A first start has neither file; an interrupted save may have left only the backup.
    if (fs::exists(BackupPathFor(path))) RestoreBackup(s, path, "store file " + path.string() + " is missing");
    return;
  }
  if (file.status == ReadStatus::Unreadable) {
    KeepUntouched(s, path, "cannot read store file " + path.string() + " (" + file.error + ")");
    return;
  }
  std::string why;
  if (auto entries = DecodePrefs(file.bytes, &why)) {
    s.entries = std::move(*entries);
    return;
  }
  std::string moveError;
  if (auto aside = SetAside(path, &moveError)) {
    RestoreBackup(s, path, "store file " + path.string() + " is damaged (" + why + "), kept as " + aside->string());
    return;
  }
  KeepUntouched(s, path, "store file " + path.string() + " is damaged (" + why + ") and " + moveError);
}

}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.entries.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
  EnsureHooks();
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.entries.erase(key) != 0) s.dirty = true;
}

void Prefs::DeleteAll() {
  EnsureHooks();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
  s.dirty = true;
  s.dropBackup = true;
}

// Many saves in one frame (a list of rows, each saving its counters) would each rewrite and sync
// the whole file: within a frame of the main loop they are gathered and written once at its end.
bool Prefs::Save() {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  const bool deferred = eng && eng->IsMainThread() && eng->InFrame();
  if (deferred) EnsureHooks();
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (deferred && !s.path.empty()) {
    s.savePending = true;
    return true;
  }
  return SaveLocked(s);
}

void Prefs::SetWriteObserver(WriteObserver observer) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.writeObserver = std::move(observer);
}

void Prefs::Open(const fs::path& path) {
  EnsureHooks();
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.path = path;
  LoadLocked(s, path);
}

void Prefs::Close() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
  s.path.clear();
  s.dirty = false;
  s.writable = true;
  s.refusalLogged = false;
  s.dropBackup = false;
  s.savePending = false;
}

fs::path Prefs::path() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.path;
}

fs::path Prefs::DefaultPath() { return DataFolder() / "prefs.dat"; }

}  // namespace store
