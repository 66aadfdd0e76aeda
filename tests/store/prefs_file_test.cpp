/*
 * Drives the store through a real file in a scratch folder: values go in through the static Prefs
 * setters, Save writes them, and another Open reads the file back, so what a test then sees came
 * from disk and not from memory. Damage is made by writing other bytes to the file before the next
 * Open. The codec is also called directly, on files just saved and on every cut of a valid one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/store/prefs.h"
#include "platform/store/prefs_codec.h"
#include "platform/store/prefs_file.h"
#include "prefs_test_util.h"
#include "tests/support/log_capture.h"

using store::Prefs;

namespace {

// The folder of file_ does not exist yet either, so Save has to create it as well as the file.
TEST_F(PrefsFileTest, MissingFileIsAnEmptyStoreAndNothingIsWrittenUntilSave) {
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::path(), file_);
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(std::filesystem::exists(file_));
  Prefs::SetInt("a", 1);
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(std::filesystem::exists(file_));
}

TEST_F(PrefsFileTest, SavedValuesComeBackAfterReopening) {
  Prefs::Open(file_);
  Prefs::SetInt("SaveData.PlayCountKey", 12);
  Prefs::SetInt("min", INT_MIN);
  Prefs::SetInt("max", INT_MAX);
  Prefs::SetFloat("SoundManager.Volume.BgmKey", 0.35f);
  Prefs::SetFloat("nan", std::nanf(""));
  Prefs::SetFloat("mute volume", 0.0f);
  Prefs::SetString("UserKifuSave1", "Pe2_e4 Pe7_e5");
  Prefs::SetString("empty", "");
  Prefs::SetString("ja", "対局ログ\n,\"\\\0x");
  // The length 12 counts the NUL (3 + 1 + 8); without it the string would end after key.
  Prefs::SetString(std::string("key\0with nul", 12), "v");
  ASSERT_TRUE(Prefs::Save());

  Prefs::Close();
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("SaveData.PlayCountKey"), 12);
  EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(Prefs::GetFloat("SoundManager.Volume.BgmKey"), 0.35f);
  // NaN is not equal even to itself, so EXPECT_EQ cannot be used. The default of 1 shows that the
  // stored value was found.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
  // A whole-numbered float must stay a float, or a volume of 0 would read back as the default.
  EXPECT_EQ(Prefs::GetFloat("mute volume", 1.0f), 0.0f);
  EXPECT_EQ(Prefs::GetString("UserKifuSave1"), "Pe2_e4 Pe7_e5");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "d"), "");
  EXPECT_EQ(Prefs::GetString("ja"), "対局ログ\n,\"\\\0x");
  EXPECT_EQ(Prefs::GetString(std::string("key\0with nul", 12)), "v");
  // Types survive the file: an int stays an int.
  EXPECT_EQ(Prefs::GetFloat("max", -1.0f), -1.0f);
}

TEST_F(PrefsFileTest, UnsavedChangesAreLostOnReopenAndDeletionsPersistOnceSaved) {
  Prefs::Open(file_);
  Prefs::SetInt("kept", 1);
  Prefs::SetInt("gone", 2);
  ASSERT_TRUE(Prefs::Save());
  Prefs::DeleteKey("gone");
  Prefs::SetInt("unsaved", 3);
  // Opening the same path again drops the state in memory without saving it, so the deletion of
  // gone and the new key unsaved are both undone.
  Prefs::Open(file_);
  EXPECT_TRUE(Prefs::HasKey("gone"));
  EXPECT_FALSE(Prefs::HasKey("unsaved"));
  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("kept"));
}

TEST_F(PrefsFileTest, SaveLeavesNoTempFileBehind) {
  Prefs::Open(file_);
  // More than one save is needed: the first has no earlier file to keep as a backup.
  for (int i = 0; i < 3; ++i) {
    Prefs::SetInt("n", i);
    ASSERT_TRUE(Prefs::Save());
  }
  EXPECT_FALSE(std::filesystem::exists(store::TempPathFor(file_)));
  // The file and its backup, nothing else.
  EXPECT_EQ(FilesStartingWith("prefs.dat").size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(store::BackupPathFor(file_)));
}

// A save that cannot finish must leave the previous file as it was and keep the values in memory
// for the next try.
TEST_F(PrefsFileTest, FailedSaveKeepsTheOldFileAndRetriesLater) {
  Prefs::Open(file_);
  Prefs::SetInt("n", 1);
  ASSERT_TRUE(Prefs::Save());
  const std::string before = ReadAll(file_);

  // A folder where the temp file should go makes the write fail.
  std::filesystem::create_directories(store::TempPathFor(file_));
  test_support::LogCapture log;
  Prefs::SetInt("n", 2);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains("save failed"));
  EXPECT_EQ(ReadAll(file_), before);
  EXPECT_EQ(Prefs::GetInt("n"), 2);

  std::filesystem::remove(store::TempPathFor(file_));
  EXPECT_TRUE(Prefs::Save());
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("n"), 2);
}

TEST_F(PrefsFileTest, StaleTempFileFromACrashedSaveIsIgnored) {
  Prefs::Open(file_);
  Prefs::SetString("s", "good");
  ASSERT_TRUE(Prefs::Save());
  WriteAll(store::TempPathFor(file_), "half a fi");
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("s"), "good");
}

// Stray writes from other threads while the main loop saves: nothing lost, every file whole.
TEST_F(PrefsFileTest, WritesFromOtherThreadsDuringSavesAreKeptWhole) {
  // Each thread writes 200 keys of its own plus one key it keeps overwriting, so 603 keys must be
  // there at the end.
  constexpr int kThreads = 3, kEach = 200;
  Prefs::Open(file_);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        Prefs::SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
        Prefs::SetString("last" + std::to_string(t), std::to_string(i));
      }
    });
  // Failures are only counted here: an ASSERT would return with the threads still joinable, and
  // destroying a joinable std::thread ends the process.
  int failedSaves = 0, brokenFiles = 0;
  for (int k = 0; k < 20; ++k) {
    failedSaves += Prefs::Save() ? 0 : 1;
    if (std::filesystem::exists(file_) && !store::DecodePrefs(ReadAll(file_))) ++brokenFiles;
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(brokenFiles, 0);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(file_);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(Prefs::GetString("last" + std::to_string(t)), std::to_string(kEach - 1));
    // The default of -1 tells a lost key from the 0 stored for i = 0.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(Prefs::GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
  }
}

// One way to spoil a file: make gets the bytes of a good save and returns those to write in their
// place. The name ends up in the test's name, so it must be unique and free of spaces.
struct Damage {
  const char* name;
  std::string (*make)(const std::string& good);
};

// GoogleTest finds this by the argument's type; without it a failure would print the struct as raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The header's body length is now one more than the bytes that follow it.
std::string Truncated(const std::string& g) { return g.substr(0, g.size() - 1); }
// 16 bytes are the whole header: 8 of signature, 4 of body length and 4 of checksum. The length
// still claims a body, but none follows.
std::string HeaderOnly(const std::string& g) { return g.substr(0, 16); }
std::string CutInHeader(const std::string& g) { return g.substr(0, 5); }
// A file of zero bytes counts as damaged, unlike a missing one, which is just an empty store.
std::string Empty(const std::string&) { return ""; }
// Flips one bit near the end of the body. Signature and length still fit, so the checksum has to
// show the change.
std::string FlippedByte(const std::string& g) {
  std::string d = g;
  d[d.size() - 3] ^= 0x20;
  return d;
}
std::string Trailing(const std::string& g) { return g + "x"; }
std::string OtherFile(const std::string&) { return "SaveData.PlayCountKey=3\n"; }

class PrefsDamageTest : public PrefsFileTest, public ::testing::WithParamInterface<Damage> {};

// Saves just once before the damage: a second save would leave a backup, and Open would restore
// from that instead of starting empty.
TEST_P(PrefsDamageTest, DamagedFileIsSetAsideAndTheGameStartsEmpty) {
  Prefs::Open(file_);
  Prefs::SetString("UserKifuSave1", "Pe2_e4");
  Prefs::SetInt("SaveData.PlayCountKey", 9);
  ASSERT_TRUE(Prefs::Save());
  const std::string damaged = GetParam().make(ReadAll(file_));
  Prefs::Close();
  WriteAll(file_, damaged);

  test_support::LogCapture log;
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("UserKifuSave1"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("damaged"));

  // The bad file is moved, not copied, which leaves the path free for the next save.
  EXPECT_FALSE(std::filesystem::exists(file_));
  auto aside = FilesStartingWith("prefs.dat.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), damaged);

  // The game goes on: new values save normally beside the kept copy.
  Prefs::SetInt("fresh", 1);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
  EXPECT_EQ(ReadAll(aside[0]), damaged);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamageTest,
                         ::testing::Values(Damage{"Truncated", Truncated}, Damage{"HeaderOnly", HeaderOnly},
                                           Damage{"CutInHeader", CutInHeader}, Damage{"Empty", Empty},
                                           Damage{"FlippedByte", FlippedByte}, Damage{"Trailing", Trailing},
                                           Damage{"OtherFile", OtherFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The set-aside name has to differ each time, even for two bad files opened right after one
// another.
TEST_F(PrefsFileTest, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
  WriteAll(file_, "first bad");
  Prefs::Open(file_);
  WriteAll(file_, "second bad");
  Prefs::Open(file_);
  auto aside = FilesStartingWith("prefs.dat.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{ReadAll(aside[0]), ReadAll(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first bad", "second bad"}));
}

// The codec alone: any cut of a valid file is refused, never half read.
TEST(PrefsCodecTest, EveryPrefixOfAValidFileIsRefused) {
  store::PrefEntries entries{{"a", 1}, {"b", 2.0f}, {"c", std::string("three")}};
  const std::string bytes = store::EncodePrefs(entries);
  ASSERT_EQ(store::DecodePrefs(bytes), entries);
  // Starts at 0, the empty file, and stops one byte short of the whole.
  for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(store::DecodePrefs(bytes.substr(0, n))) << n;
}

// An absolute XDG_DATA_HOME is used as it is; with a relative or unset one the path falls back to
// .local/share under HOME.
TEST(PrefsPathTest, DefaultPathFollowsXdgDataHome) {
  // The values are copied because a later setenv or unsetenv may invalidate the pointers getenv
  // returned.
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(Prefs::DefaultPath(), std::filesystem::path("/data/xdg/chess-game/prefs.dat"));
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Prefs::DefaultPath(), std::filesystem::path("/home/player/.local/share/chess-game/prefs.dat"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Prefs::DefaultPath(), std::filesystem::path("/home/player/.local/share/chess-game/prefs.dat"));

  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
