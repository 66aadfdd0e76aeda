// The player's identity and records survive a damaged store file: the last good file is kept as
// a backup, a file that cannot be read is left alone, and the decoder believes no length claim
// its input cannot back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/store/prefs.h"
#include "platform/store/prefs_codec.h"
#include "platform/store/prefs_file.h"
#include "prefs_test_util.h"
#include "tests/support/fifo_watchdog.h"
#include "tests/support/log_capture.h"

using store::Prefs;

namespace {

std::string FlipByte(std::string bytes) {
  bytes[bytes.size() - 2] ^= 0x01;
  return bytes;
}

class PrefsBackupTest : public PrefsFileTest {
 protected:
  // Two saves: the backup holds the first, the file the second.
  void SaveTwice() {
    Prefs::Open(file_);
    Prefs::SetString("Tarvo.User.generateId", "first-id");
    Prefs::SetInt("SaveData.PlayCountKey", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("SaveData.PlayCountKey", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
  }
  std::filesystem::path Backup() const { return store::BackupPathFor(file_); }
};

TEST_F(PrefsBackupTest, ADamagedFileFallsBackToTheLastGoodOne) {
  SaveTwice();
  WriteAll(file_, FlipByte(ReadAll(file_)));
  test_support::LogCapture log;
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("Tarvo.User.generateId"), "first-id");
  EXPECT_EQ(Prefs::GetInt("SaveData.PlayCountKey"), 1);
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_TRUE(log.Contains("restored the store from its backup"));
  EXPECT_EQ(FilesStartingWith("prefs.dat.corrupt-").size(), 1u);
  // The next save writes the main file again, from the restored values.
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("Tarvo.User.generateId"), "first-id");
}

TEST_F(PrefsBackupTest, WithBothDamagedTheGameStartsEmptyAndSaysSo) {
  SaveTwice();
  WriteAll(file_, FlipByte(ReadAll(file_)));
  WriteAll(Backup(), FlipByte(ReadAll(Backup())));
  test_support::LogCapture log;
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("Tarvo.User.generateId"));
  EXPECT_TRUE(log.Contains("damaged too"));
}

TEST_F(PrefsBackupTest, AFileDamagedSinceItWasWrittenDoesNotReplaceTheBackup) {
  SaveTwice();
  const std::string goodBackup = ReadAll(Backup());
  Prefs::Open(file_);
  WriteAll(file_, FlipByte(ReadAll(file_)));  // damaged on disk while the game runs
  Prefs::SetInt("SaveData.PlayCountKey", 3);
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(ReadAll(Backup()), goodBackup);
}

TEST_F(PrefsBackupTest, ErasingEverythingLeavesNoOldValuesInTheBackup) {
  SaveTwice();
  Prefs::Open(file_);
  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  WriteAll(file_, FlipByte(ReadAll(file_)));
  Prefs::Open(file_);
  EXPECT_FALSE(Prefs::HasKey("Tarvo.User.generateId"));
}

TEST_F(PrefsBackupTest, AFileThatCannotBeReadIsLeftWhereItIsAndNotSavedOver) {
  std::filesystem::create_directories(file_);  // opens, but every read fails
  test_support::LogCapture log;
  Prefs::Open(file_);
  EXPECT_TRUE(log.Contains("cannot read store file"));
  EXPECT_TRUE(FilesStartingWith("prefs.dat.corrupt-").empty());
  Prefs::SetInt("fresh", 1);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(std::filesystem::is_directory(file_));
}

// Whatever stands in the store file's place that cannot be read, the player's identity comes back
// from the backup, and neither the thing in its place nor the backup is saved over.
TEST_F(PrefsBackupTest, AnUnreadableFileGivesWayToTheBackupAndIsNotSavedOver) {
  const struct {
    const char* name;
    void (*put)(const std::filesystem::path& file);
  } cases[] = {
      {"a directory", [](const std::filesystem::path& f) { std::filesystem::create_directories(f / "x"); }},
      {"a link to a device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
      {"a named pipe", [](const std::filesystem::path& f) { test_support::MakeFifo(f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    SaveTwice();
    const std::string backup = ReadAll(Backup());
    std::filesystem::remove(file_);
    c.put(file_);
    test_support::LogCapture log;
    test_support::RunWithoutBlockingOn({file_}, [this] { Prefs::Open(file_); });
    EXPECT_EQ(Prefs::GetString("Tarvo.User.generateId"), "first-id");
    EXPECT_TRUE(log.Contains("cannot read store file"));
    EXPECT_TRUE(log.Contains("restored the store from its backup"));
    Prefs::SetInt("SaveData.PlayCountKey", 7);
    test_support::RunWithoutBlockingOn({file_}, [] { EXPECT_FALSE(Prefs::Save()); });
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "the refusal is said once";
    EXPECT_FALSE(std::filesystem::is_regular_file(file_));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file_)));
    EXPECT_EQ(ReadAll(Backup()), backup);
    EXPECT_TRUE(FilesStartingWith("prefs.dat.corrupt-").empty());
    Prefs::Close();
  }
}

// With the file damaged and its folder read-only, it cannot be moved aside: the backup serves,
// and nothing is written.
TEST_F(PrefsBackupTest, ADamagedFileInAReadOnlyFolderGivesWayToTheBackup) {
  if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
  SaveTwice();
  WriteAll(file_, FlipByte(ReadAll(file_)));
  const std::string damaged = ReadAll(file_);
  std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  test_support::LogCapture log;
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetString("Tarvo.User.generateId"), "first-id");
  Prefs::SetInt("n", 1);
  EXPECT_FALSE(Prefs::Save());
  std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll(file_), damaged);
  EXPECT_TRUE(log.Contains("restored the store from its backup"));
}

// Named pipes at the backup's and the temp files' names neither hold the game nor survive a save.
TEST_F(PrefsBackupTest, NamedPipesBesideTheFileNeitherBlockNorStay) {
  const std::filesystem::path tmp = store::TempPathFor(file_);
  const std::filesystem::path bakTmp = Backup().string() + ".tmp";
  test_support::MakeFifo(Backup());
  test_support::LogCapture log;
  test_support::RunWithoutBlockingOn({Backup()}, [this] { Prefs::Open(file_); });  // the file is missing
  EXPECT_TRUE(log.Contains("damaged too"));
  Prefs::SetString("Tarvo.User.generateId", "id");
  ASSERT_TRUE(Prefs::Save());
  test_support::MakeFifo(tmp);
  test_support::MakeFifo(bakTmp);
  Prefs::SetInt("n", 2);
  test_support::RunWithoutBlockingOn({tmp, bakTmp}, [] { EXPECT_TRUE(Prefs::Save()); });
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp)));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(bakTmp)));
  EXPECT_TRUE(std::filesystem::is_regular_file(Backup()));
  Prefs::Open(file_);
  EXPECT_EQ(Prefs::GetInt("n"), 2);
}

// A save that cannot replace the file says why and leaves none of its own files behind.
TEST_F(PrefsBackupTest, AFailedSaveSaysWhyAndLeavesNoTempFiles) {
  SaveTwice();
  Prefs::Open(file_);
  std::filesystem::remove(file_);
  std::filesystem::create_directories(file_ / "x");  // replaced while the game runs
  test_support::LogCapture log;
  Prefs::SetInt("n", 3);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains("save failed: cannot replace"));
  EXPECT_FALSE(std::filesystem::exists(store::TempPathFor(file_)));
  EXPECT_FALSE(std::filesystem::exists(Backup().string() + ".tmp"));
}

TEST_F(PrefsBackupTest, SetAsideCopiesAreBoundedInNumber) {
  for (int i = 0; i < 6; ++i) {
    WriteAll(file_, "bad " + std::to_string(i));
    Prefs::Open(file_);
  }
  EXPECT_EQ(FilesStartingWith("prefs.dat.corrupt-").size(), 3u);
}

// A well-formed header and checksum around a body whose counts claim far more than it holds.
std::string Framed(const std::string& body) {
  std::string out = "CHSPREF1";
  auto put = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put(static_cast<uint32_t>(body.size()));
  put(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return out + body;
}

TEST(PrefsCodecLimitsTest, CountsTheBodyCannotHoldAreRefused) {
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"map of 4 billion entries", std::string("\xdf\xff\xff\xff\xff", 5)},
      {"text of 4 GiB", std::string("\x81\xdb\xff\xff\xff\xff", 6)},
      {"nested array of 4 billion", std::string("\x81\xa1k\xdd\xff\xff\xff\xff", 8)},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(store::DecodePrefs(Framed(c.body), &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

}  // namespace
