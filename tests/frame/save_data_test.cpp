/*
 * Checks SaveData against the prefs store it writes to, often reading the raw key to pin the
 * stored form as well as the returned value. The language is worked out on the first read and then
 * stored, so a later change of the device language has no effect until the store is wiped. The
 * fixture empties the store before and after each test.
 */
#include "frame/save_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "platform/store/prefs.h"

namespace {

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override { store::Prefs::DeleteAll(); }
  void TearDown() override {
    store::Prefs::DeleteAll();
    // The hook is static, so a lambda left in it would decide the language in later tests.
    SaveData::systemLanguageIsJapanese = nullptr;
  }
};

}  // namespace

TEST_F(SaveDataTest, DefaultsOfAFreshStore) {
  EXPECT_TRUE(SaveData::Mode2D());
  EXPECT_TRUE(SaveData::ChessAnime());
  EXPECT_TRUE(SaveData::White());
  EXPECT_FALSE(SaveData::Dominance());
  EXPECT_EQ(SaveData::CPULevel(), 1);
  EXPECT_EQ(SaveData::VideoNum(), 5);
  EXPECT_EQ(SaveData::UserKifuMax(), 10);
  EXPECT_EQ(SaveData::UserKifuLoad(3), "");
  EXPECT_FALSE(SaveData::LoadAdShowTime());
  EXPECT_FALSE(SaveData::HasMode2D());
}

TEST_F(SaveDataTest, FlagsAreIntsUnderTheirKeys) {
  SaveData::SetMode2D(false);
  EXPECT_EQ(store::Prefs::GetInt("SaveData.Mode2DKey", -1), 0);
  EXPECT_TRUE(SaveData::HasMode2D());
  store::Prefs::SetInt("SaveData.WhiteKey", 7);  // anything but 1 reads false
  EXPECT_FALSE(SaveData::White());
}

TEST_F(SaveDataTest, LanguageIsWrittenOnFirstReadOnly) {
  SaveData::systemLanguageIsJapanese = [] { return false; };
  EXPECT_FALSE(SaveData::Japanese());
  EXPECT_EQ(store::Prefs::GetInt("SaveData.LanguageKey", -1), 0);
  SaveData::systemLanguageIsJapanese = [] { return true; };
  EXPECT_FALSE(SaveData::Japanese());  // a later device change changes nothing
  // Wiping the store removes the saved language, so the next read asks the hook again and gets
  // true.
  store::Prefs::DeleteAll();
  EXPECT_TRUE(SaveData::Japanese());
}

TEST_F(SaveDataTest, OpponentOnFirstReadFollowsTheOnlineOffer) {
  SaveData::SetGameSettingVSOnlineJp(true);
  EXPECT_TRUE(SaveData::CPU());  // no online play offered
  store::Prefs::DeleteAll();
  SaveData::systemLanguageIsJapanese = [] { return true; };
  SaveData::SetDispNetPlay(true);
  EXPECT_FALSE(SaveData::CPU());
  EXPECT_EQ(store::Prefs::GetInt("SaveData.CPUKey", -1), 0);
}

TEST_F(SaveDataTest, CountersByKindAndPerGame) {
  // The flag selects a separate counter, and the key for true ends in an underscore.
  SaveData::SetSpecialMove(ChessSpecialMove::Castling, true, 2);
  EXPECT_EQ(store::Prefs::GetInt("SaveData.SpecialMoveKeyCastling_", -1), 2);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Castling, false), 0);
  // 2 - 5 would be -3, but this counter stops at 0; the piece counter below has no such floor and
  // ends at 2 - 3 = -1.
  SaveData::AddSpecialMove(ChessSpecialMove::Castling, true, -5);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Castling, true), 0);
  SaveData::AddPieceDead(ChessPieceType::Queen, 2);
  SaveData::AddPieceDead(ChessPieceType::Queen, -3);
  EXPECT_EQ(store::Prefs::GetInt("SaveData.PieceDeadKeyQueen", 0), -1);
}

TEST_F(SaveDataTest, SlotsAndExtension) {
  SaveData::UserKifuRecord(2, "Pe2_Pe4", "log");
  EXPECT_EQ(store::Prefs::GetString("UserKifuSave2"), "Pe2_Pe4");
  EXPECT_EQ(SaveData::UserLogLoad(2), "log");
  SaveData::SetKifuExtention(90);
  // The 90 extra slots come on top of the fixed 10.
  EXPECT_EQ(SaveData::UserKifuMax(), 100);
  SaveData::UserKifuDeleteAll();
  EXPECT_EQ(SaveData::UserKifuLoad(2), "");
}

// A damaged or edited extension count reads within its range, so the slot count cannot overflow.
TEST_F(SaveDataTest, StoredExtensionReadsClamped) {
  // Each pair is the stored value and the value read, held to 0 to 90; 91 reads as 90, which gives
  // 100 slots with UserKifuMaxFix.
  const std::pair<int, int> cases[] = {{INT_MAX, 90}, {91, 90}, {-1, 0}, {INT_MIN, 0}, {40, 40}};
  for (auto [stored, read] : cases) {
    SCOPED_TRACE(stored);
    store::Prefs::SetInt("KifuExtentionSave", stored);
    EXPECT_EQ(SaveData::KifuExtention(), read);
    EXPECT_EQ(SaveData::UserKifuMax(), read + SaveData::UserKifuMaxFix);
  }
}

TEST_F(SaveDataTest, PauseTimeToTheSecond) {
  SaveData::SaveAdShowTime({2023, 12, 31, 23, 59, 59});
  auto t = SaveData::LoadAdShowTime();
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (LocalDateTime{2023, 12, 31, 23, 59, 59}));
  EXPECT_EQ(store::Prefs::GetInt("AdShowTimeSaveKeyMinute"), 59);
}
