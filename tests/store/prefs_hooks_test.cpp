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

// Saves asked for within one frame are written once, at its end; outside a frame a save writes
// at once.
TEST_F(PrefsFileTest, SavesWithinAFrameAreWrittenOnceAtItsEnd) {
  test_support::Harness h;
  Prefs::Open(file_);
  int writes = 0;
  Prefs::SetWriteObserver([&writes](const std::filesystem::path&, std::size_t) { ++writes; });
  bool inFrameFileExisted = true;
  h.engine().Post([this, &inFrameFileExisted] {
    for (int i = 0; i < 1000; ++i) {
      Prefs::SetInt("row" + std::to_string(i), i);
      EXPECT_TRUE(Prefs::Save());
    }
    inFrameFileExisted = std::filesystem::exists(file_);
  });
  h.Step();
  EXPECT_FALSE(inFrameFileExisted);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(OnDisk(file_, "row999"), 999);

  writes = 0;
  Prefs::SetInt("a", 1);
  EXPECT_TRUE(Prefs::Save());
  Prefs::SetInt("a", 2);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(writes, 2);
  h.Step();  // nothing was left for the frame's end
  EXPECT_EQ(writes, 2);
  Prefs::SetWriteObserver(nullptr);
}

// A save of the last frame before a quit still reaches the file.
TEST_F(PrefsFileTest, ASaveInTheQuittingFrameIsWritten) {
  test_support::Harness h;
  Prefs::Open(file_);
  h.engine().Post([] {
    Prefs::SetInt("n", 8);
    Prefs::Save();
    engine::Application::Quit();
  });
  h.Step();
  EXPECT_EQ(OnDisk(file_, "n"), 8);
}

}  // namespace
