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
