/*
 * Checks the default database path: an absolute XDG_DATA_HOME wins, while a relative or unset one
 * falls back to .local/share under HOME.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "services/backend/data_path.h"

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer hold the old text once
    // the variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name has to outlive the guard, as a literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataPath, XdgDataHomeThenHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data");
    EXPECT_EQ(backend::DefaultDatabasePath(), "/data/chess-game/backend.sqlite3");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(backend::DefaultDatabasePath(), "/home/player/.local/share/chess-game/backend.sqlite3");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(backend::DefaultDatabasePath(), "/home/player/.local/share/chess-game/backend.sqlite3");
}

}  // namespace
