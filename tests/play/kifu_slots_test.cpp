/*
 * Plays short two-person games by touches and checks what becomes of their records: saving from
 * the result panel, then listing, retitling, deleting and replaying on the records screen.
 * PlayAndResign returns the record a game ended with, and the tests compare that string with what
 * SaveData holds for a slot. Other cases write slots straight into the store to set up a full,
 * damaged or partly used list. Slots count from 1, and a deletion moves the later records down by
 * one. The screens read the store when they open, so slots and settings are written before Open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>

#include "frame/save_data.h"
#include "frame/scene_loader.h"
#include "platform/store/prefs.h"
#include "tests/play/kifu_slots_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Coordinates are zero-based file and rank, so {4, 1, 4, 3} is e2 to e4, recorded as Pe2_Pe4. The
// length also decides who resigns: after one or three plies Black is to move, after two White is.
const std::vector<KifuSlotsTest::Move> kOne = {{4, 1, 4, 3}};
const std::vector<KifuSlotsTest::Move> kTwo = {{4, 1, 4, 3}, {4, 6, 4, 4}};
const std::vector<KifuSlotsTest::Move> kThree = {{3, 1, 3, 3}, {3, 6, 3, 4}, {2, 1, 2, 3}};

}  // namespace

TEST_F(KifuSlotsTest, SavedGamesAreListedReplayedRetitledAndDeleted) {
  std::string first = PlayAndResign(kOne);
  // A title of nothing but separators is no title.
  SaveAs("_,_");
  // Underscore and comma are stripped from a title, so "_,_" comes out empty and is refused
  // without writing a slot.
  EXPECT_TRUE(Shown("KifuInputNullDialog"));
  EXPECT_EQ(SaveData::UserKifuLoad(1), "");
  ASSERT_TRUE(Press("KifuInputNullDialogClose"));
  // A second press meets the same refusal, which shows that the first one left the edit dialog
  // open with its text in place.
  ASSERT_TRUE(Press("KifuSaveOkButton"));  // the field still says "_,_"
  EXPECT_EQ(SaveData::UserKifuLoad(1), "");
  ASSERT_TRUE(Press("KifuInputNullDialogClose"));
  Retype("KifuInputFieldGame", "opening");
  ASSERT_TRUE(Press("KifuSaveOkButton"));
  EXPECT_TRUE(Shown("KifuSuccessDialog"));
  EXPECT_FALSE(Shown("KifuEditDialogGame"));
  EXPECT_FALSE(Shown("KifuSaveButton"));  // a game is kept once
  EXPECT_EQ(SaveData::UserKifuLoad(1), first);

  std::string second = PlayAndResign(kTwo);
  SaveAs("second");
  // This unsaved game makes the count of games played differ from the next free slot. Without it
  // both would be 3, and the check of the automatic title could not tell which number it uses.
  PlayAndResign(kOne);  // not kept
  std::string third = PlayAndResign(kThree);
  // The field offers the automatic title, numbered by the slot it goes into (the fourth game
  // goes into the third); keeping it saves under that title.
  ASSERT_TRUE(Press("KifuSaveButton"));
  std::string automatic = harness->FindComponent<engine::InputField>("KifuInputFieldGame")->text();
  EXPECT_EQ(automatic, Localization::GetText("t2") + " 3");
  ASSERT_TRUE(Press("KifuSaveOkButton"));
  EXPECT_EQ(SaveData::UserKifuLoad(2), second);
  EXPECT_EQ(SaveData::UserKifuLoad(3), third);
  EXPECT_EQ(TitleOf(3), automatic);

  Open("KifuList");
  // The total of 10 is the count without any extension, since SetUp empties the store.
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (3 / 10)");
  EXPECT_EQ(RowText(1, "Title"), "opening");
  EXPECT_EQ(RowText(2, "Tesuu"), "2" + Localization::GetText("t46"));
  EXPECT_EQ(RowText(2, "Level"), Localization::GetText("t81"));
  EXPECT_EQ(RowText(2, "Win"), Localization::GetText("t42"));  // white to move resigned
  EXPECT_EQ(RowText(3, "Win"), Localization::GetText("t41"));
  EXPECT_FALSE(Shown("NoneKifuDataText"));

  // Delete the second: the third moves into its slot.
  ASSERT_TRUE(TapRow(2, "EditButton"));
  ASSERT_TRUE(Press("KifuDeleteButton"));
  ASSERT_TRUE(Press("KifuClearYes"));
  EXPECT_FALSE(Shown("KifuEditDialog"));
  // The record from slot 3 now sits in slot 2, and slot 3 must read back as empty, or the same
  // game would be listed twice.
  EXPECT_EQ(SaveData::UserKifuLoad(2), third);
  EXPECT_EQ(SaveData::UserKifuLoad(3), "");
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (2 / 10)");
  EXPECT_FALSE(Row(3));

  // Retitle: the separators go, the rest stays.
  ASSERT_TRUE(TapRow(1, "EditButton"));
  Retype("KifuInputField", "my_first,game");
  ASSERT_TRUE(Press("KifuCommentSetButton"));
  EXPECT_FALSE(Shown("KifuEditDialog"));
  EXPECT_EQ(TitleOf(1), "myfirstgame");
  EXPECT_EQ(SaveData::UserKifuLoad(1), first);
  EXPECT_EQ(RowText(1, "Title"), "myfirstgame");
  // An empty retitle closes the dialog and keeps the title.
  ASSERT_TRUE(TapRow(1, "EditButton"));
  // Nothing is typed before this press. Unlike the save dialog, which refuses an empty title with
  // a message, this one simply closes.
  ASSERT_TRUE(Press("KifuCommentSetButton"));
  EXPECT_FALSE(Shown("KifuEditDialog"));
  EXPECT_EQ(TitleOf(1), "myfirstgame");

  // Replay the game now in slot 2: the controller steps through its plies.
  ASSERT_TRUE(TapRow(2, "ReplayButton"));
  ASSERT_TRUE(
      harness->StepUntil([&] { return harness->ActiveSceneName() == "Game" && !SceneLoader::IsActive(); }, 200));
  // The controller is looked up again here because the replay runs in a newly loaded scene; a
  // pointer from the games played earlier would be stale.
  PieceManager* pm = Controller();
  EXPECT_EQ(PieceManager::LoadKifuNo, 2);
  // kifuAll holds the whole record, while kifu grows with the plies replayed so far: one ply after
  // Next, all three after End, when the two agree.
  EXPECT_EQ(pm->kifuAll, third);
  ASSERT_TRUE(Press("KifuNextButton"));
  EXPECT_EQ(pm->kifu, "Pd2_Pd4");
  ASSERT_TRUE(Press("KifuEndButton"));
  EXPECT_EQ(pm->kifu, third);
  EXPECT_EQ(pm->nante, 3);
}

TEST_F(KifuSlotsTest, AFullSetOfSlotsRefusesTheSaveUntilOneIsDeleted) {
  for (int n = 1; n <= 10; ++n) SaveData::UserKifuRecord(n, "Pa2_Pa3", Log(1, "kept" + std::to_string(n)));
  std::string game = PlayAndResign(kOne);
  SaveAs("eleventh");
  EXPECT_TRUE(Shown("KifuCheckDialog"));
  EXPECT_TRUE(Shown("KifuScrollDialog"));
  EXPECT_FALSE(Shown("KifuSuccessDialog"));
  EXPECT_TRUE(Shown("KifuSaveButton"));
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(TitleOf(n), "kept" + std::to_string(n));
  // The list in "Game" deletes, never replays.
  EXPECT_FALSE(Row(1, "ReplayButton"));
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (10 / 10)");

  ASSERT_TRUE(Press("KifuCheckDialogClose"));
  // In this list the edit button leads straight to the delete confirmation, so there is no
  // KifuDeleteButton step as on the records screen.
  ASSERT_TRUE(TapRow(1, "EditButton"));
  ASSERT_TRUE(Press("KifuClearYes"));
  // Deleting slot 1 moves kept2 to kept10 into slots 1 to 9, which leaves slot 10 free for the new
  // game.
  EXPECT_EQ(TitleOf(1), "kept2");
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (9 / 10)");
  ASSERT_TRUE(Press("KifuScrollClose"));
  // The refused save left the dialog and its title alone, so OK by itself tries again and stores
  // "eleventh".
  ASSERT_TRUE(Press("KifuSaveOkButton"));
  EXPECT_TRUE(Shown("KifuSuccessDialog"));
  EXPECT_EQ(SaveData::UserKifuLoad(10), game);
  EXPECT_EQ(TitleOf(10), "eleventh");
  EXPECT_EQ(Controller()->lastSavedSlot, 10);
  EXPECT_FALSE(Shown("KifuSaveButton"));
}

TEST_F(KifuSlotsTest, AnEmptyListSaysSo) {
  Open("KifuList");
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (0 / 10)");
  EXPECT_TRUE(Shown("NoneKifuDataText"));
  EXPECT_FALSE(Row(1));
  // The way back to the title.
  if (!engine::SceneManager::HasScene("Title")) engine::SceneManager::RegisterScene("Title", 0, [] {});
  ASSERT_TRUE(Press("BackButton"));
  EXPECT_TRUE(harness->StepUntil([&] { return harness->ActiveSceneName() == "Title"; }, 100));
}

// Slot 1 was damaged from outside: it is not listed, so the rows are no longer in slot order
// by position.
TEST_F(KifuSlotsTest, ATapSelectsTheRowsOwnSlotAndADamagedSlotIsLeftAsItIs) {
  // The moves are well formed; the log text alone is what cannot be parsed, and that is enough to
  // keep the slot off the list.
  SaveData::UserKifuRecord(1, "Pe2_Pe4", "not a record");
  SaveData::UserKifuRecord(2, "Pd2_Pd4", Log(1, "two"));
  SaveData::UserKifuRecord(3, "Pc2_Pc4", Log(1, "three"));
  Open("KifuList");
  EXPECT_EQ(harness->TextOf("KifuDataNumText"), Localization::GetText("t48") + " (2 / 10)");
  ASSERT_TRUE(TapRow(3));
  KifuLocalUserDataManager* m = Slots();
  // The row tapped is second on the screen but belongs to slot 3. A selection made by position
  // would give 2 here and retitle the wrong game.
  EXPECT_EQ(m->nowKifuNum, 3);
  ASSERT_TRUE(m->nowKifuItem);
  EXPECT_EQ(m->nowKifuItem->gameObject()->name(), "KifuItem3");

  ASSERT_TRUE(TapRow(3, "EditButton"));
  Retype("KifuInputField", "renamed");
  ASSERT_TRUE(Press("KifuCommentSetButton"));
  EXPECT_EQ(TitleOf(3), "renamed");
  EXPECT_EQ(TitleOf(2), "two");
  EXPECT_EQ(SaveData::UserLogLoad(1), "not a record");
}

TEST_F(KifuSlotsTest, ARebuildDropsASelectionWhoseSlotIsGone) {
  for (int n = 1; n <= 3; ++n) SaveData::UserKifuRecord(n, "Pe2_Pe4", Log(1, "game" + std::to_string(n)));
  Open("KifuList");
  ASSERT_TRUE(TapRow(3, "EditButton"));
  ASSERT_TRUE(Press("KifuDeleteButton"));
  ASSERT_TRUE(Press("KifuClearYes"));
  KifuLocalUserDataManager* m = Slots();
  // With slot 3 gone, the selection falls back to slot 1 and its data, not to a row that no longer
  // exists.
  EXPECT_EQ(m->nowKifuNum, 1);
  ASSERT_TRUE(m->nowKifuData);
  EXPECT_EQ(m->nowKifuData->log.title, "game1");
  // What was selected stays deleted, whatever is confirmed next.
  m->inputField->SetText("ghost");
  // The handlers are called directly, without the dialogs. They act on slot 1, the current
  // selection: game1 goes, game2 moves down into its place, and slotCount falls from 2 to 1.
  m->kifuCommentSetButton();
  m->KifuDeleteButton();
  EXPECT_EQ(SaveData::UserKifuLoad(3), "");
  EXPECT_EQ(TitleOf(1), "game2");
  EXPECT_EQ(m->slotCount, 1);
}

// Every change reaches the file before the player is told: a store read back from the file
// (dropping whatever was only in memory) still holds it.
TEST_F(KifuSlotsTest, SavesRetitlesAndDeletesAreOnDiskAtOnce) {
  test_support::TempDir dir("kifu-slots");
  std::filesystem::path file = dir / "prefs.dat";
  store::Prefs::Open(file);
  // Opening another file replaces the store that SetUp filled, so the settings these games rely on
  // are written again.
  SaveData::SetCPU(false);
  SaveData::SetChessAnime(false);
  auto reread = [&] { store::Prefs::Open(file); };

  std::string game = PlayAndResign(kOne);
  SaveAs("kept");
  ASSERT_TRUE(Shown("KifuSuccessDialog"));
  reread();
  EXPECT_EQ(SaveData::UserKifuLoad(1), game);
  SaveData::UserKifuRecord(2, "Pd2_Pd4", Log(1, "other"));
  // The record was put into the store directly, so it is saved here explicitly; otherwise a later
  // reread could drop it for reasons unrelated to the screen.
  store::Prefs::Save();

  Open("KifuList");
  ASSERT_TRUE(TapRow(1, "EditButton"));
  Retype("KifuInputField", "renamed");
  ASSERT_TRUE(Press("KifuCommentSetButton"));
  reread();
  EXPECT_EQ(TitleOf(1), "renamed");
  ASSERT_TRUE(TapRow(1, "EditButton"));
  ASSERT_TRUE(Press("KifuDeleteButton"));
  ASSERT_TRUE(Press("KifuClearYes"));
  reread();
  // The move of slot 2 into slot 1 has to be on disk as well, not just the removal.
  EXPECT_EQ(SaveData::UserKifuLoad(1), "Pd2_Pd4");
  EXPECT_EQ(SaveData::UserKifuLoad(2), "");
  // The local directory object is destroyed when the body ends, before TearDown runs its own
  // Close, so the store lets go of the file here.
  store::Prefs::Close();
}

struct ExtentionCase {
  const char* name;
  // Extra slots on top of the basic 10, as found in the store. The total is kept within 10 to 100:
  // 20 gives 30, -5 gives 10 and 500 gives 100.
  int stored;
  int slots;
  bool grey;
};

class KifuExtentionTest : public KifuSlotsTest, public ::testing::WithParamInterface<ExtentionCase> {};

TEST_P(KifuExtentionTest, TheSlotCountStaysWithinItsRange) {
  store::Prefs::SetInt("KifuExtentionSave", GetParam().stored);
  Open("KifuList");
  EXPECT_EQ(KifuLocalUserDataManager::UserKifuMax(), GetParam().slots);
  EXPECT_EQ(harness->TextOf("KifuDataNumText"),
            Localization::GetText("t48") + " (0 / " + std::to_string(GetParam().slots) + ")");
  auto* image = harness->FindComponent<engine::Image>("KifuExtentionButton");
  ASSERT_NE(image, nullptr);
  engine::Color c = image->color();
  // Exact comparison works because 0.5 has an exact float value. The equality checks both
  // directions: grey at 100 slots, and not grey below that.
  EXPECT_EQ(c.r == 0.5f && c.g == 0.5f && c.b == 0.5f, GetParam().grey);
  ASSERT_TRUE(Press("KifuExtentionButton"));
  EXPECT_EQ(Shown("KifuExtentionDialog"), !GetParam().grey);
  EXPECT_EQ(store::Prefs::GetInt("KifuExtentionSave"), GetParam().stored);  // read, never rewritten
}

INSTANTIATE_TEST_SUITE_P(Stored, KifuExtentionTest,
                         ::testing::Values(ExtentionCase{"Negative", -5, 10, false},
                                           ExtentionCase{"None", 0, 10, false}, ExtentionCase{"Some", 20, 30, false},
                                           ExtentionCase{"Full", 90, 100, true},
                                           ExtentionCase{"Beyond", 500, 100, true}),
                         [](const ::testing::TestParamInfo<ExtentionCase>& info) { return info.param.name; });

// The "+" button's message tells what the used slots leave, in the language in use.
struct ExtentionMessageCase {
  const char* name;
  int used;
  const char* language;
  const char* message;
};

class KifuExtentionMessageTest : public KifuSlotsTest, public ::testing::WithParamInterface<ExtentionMessageCase> {};

TEST_P(KifuExtentionMessageTest, TheMessageMatchesTheSlotsInUse) {
  // Replaces the English set in SetUp, and comes before Open so that the screen is built in this
  // language.
  Localization::Initialize(GetParam().language);
  for (int n = 1; n <= GetParam().used; ++n) SaveData::UserKifuRecord(n, "Pe2_Pe4", Log(1, "game " + std::to_string(n)));
  Open("KifuList");
  ASSERT_TRUE(Press("KifuExtentionButton"));
  ASSERT_TRUE(Shown("KifuExtentionDialog"));
  ASSERT_TRUE(Slots()->kifuExtentionText);
  // With 2 of 10 slots used the message says 8. With none left it is a different sentence, not a
  // count of 0.
  EXPECT_EQ(Slots()->kifuExtentionText->text(), GetParam().message);
  ASSERT_TRUE(Press("KifuExtentionClose"));
  EXPECT_FALSE(Shown("KifuExtentionDialog"));
  // The back key closes the message before it leaves the screen.
  ASSERT_TRUE(Press("KifuExtentionButton"));
  harness->PressBackKey();
  harness->Step(60);
  EXPECT_FALSE(Shown("KifuExtentionDialog"));
  // Still being on this screen after 60 steps shows that the key press was used up by closing the
  // message.
  EXPECT_EQ(harness->ActiveSceneName(), "KifuList");
}

INSTANTIATE_TEST_SUITE_P(
    Slots, KifuExtentionMessageTest,
    ::testing::Values(ExtentionMessageCase{"TwoUsed", 2, "English", "Free record slots: 8"},
                      ExtentionMessageCase{"TwoUsedJapanese", 2, "Japanese", "棋譜の空き枠：8"},
                      ExtentionMessageCase{"NoneUsed", 0, "English", "Free record slots: 10"},
                      ExtentionMessageCase{"AllUsed", 10, "English", "No more record slots can be added"},
                      ExtentionMessageCase{"AllUsedJapanese", 10, "Japanese", "棋譜の枠はこれ以上増やせません"}),
    [](const ::testing::TestParamInfo<ExtentionMessageCase>& info) { return info.param.name; });

// A row's length counts what the record holds: plies (the Japanese 手 is a ply).
TEST_F(KifuSlotsTest, ARowCountsThePliesOfItsGameInBothLanguages) {
  std::string record = PlayAndResign({{4, 1, 4, 3}, {4, 6, 4, 4}, {6, 0, 5, 2}});
  ASSERT_EQ(record, "Pe2_Pe4 Pe7_Pe5 Ng1_Nf3");
  SaveAs("three");
  Open("KifuList");
  EXPECT_EQ(RowText(1, "Tesuu"), "3 plies");
  // The stored record is unchanged; reopening the screen builds the row again, so the unit follows
  // the language now in use.
  Localization::Initialize("Japanese");
  Open("KifuList");
  EXPECT_EQ(RowText(1, "Tesuu"), "3手");
}
