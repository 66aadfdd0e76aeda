#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/store/prefs.h"
#include "prefs_test_util.h"
#include "tests/support/harness.h"

using store::Prefs;

namespace {

// What another process would read from the file right now.
int OnDisk(const std::filesystem::path& file, const std::string& key) {
  Prefs::Open(file);
  return Prefs::GetInt(key, -1);
}

TEST_F(PrefsFileTest, PauseSavesTheStore) {
  test_support::Harness h;
  Prefs::Open(file_);
  Prefs::SetInt("n", 4);
  h.engine().SetPaused(true);
  EXPECT_EQ(OnDisk(file_, "n"), 4);
}

TEST_F(PrefsFileTest, ResumeDoesNotNeedToSave) {
  test_support::Harness h;
  Prefs::Open(file_);
  Prefs::SetInt("n", 4);
  h.engine().SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(PrefsFileTest, QuitSavesTheStore) {
  test_support::Harness h;
  Prefs::Open(file_);
  Prefs::SetInt("n", 5);
  engine::Application::Quit();
  h.Step();
  EXPECT_EQ(OnDisk(file_, "n"), 5);
}

// Each engine of a run (tests make many, often at one address) gets the hooks once.
TEST_F(PrefsFileTest, ALaterEngineStillSavesOnPause) {
  { test_support::Harness first; Prefs::Open(file_); }
  test_support::Harness second;
  Prefs::SetInt("n", 6);
  second.engine().SetPaused(true);
  EXPECT_EQ(OnDisk(file_, "n"), 6);
}

}  // namespace
