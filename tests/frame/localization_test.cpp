/*
 * Runs Localization on a small tab-separated table and then checks the game's own table. The
 * fixture registers the small table as the asset that the singleton starts from; a test picks a
 * language with Initialize, and texts are then read by key or pushed into Text widgets registered
 * through SetLocalizationText or a LocalizationText component. Registrations live in a list on the
 * shared instance, so the instance is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "frame/localization.h"
#include "frame/localization_text.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_graphic.h"
#include "tests/support/harness.h"

namespace {

// Cells are split by tabs and the header names the languages, so Japanese is index 0 and English
// 1. The double backslash puts a literal backslash and n in the table, which a lookup gives back
// as a line break. The jaonly row stops after its Japanese cell, and hello occurs twice, to cover
// a short row and a repeated key.
const char* kTable =
    "# test table\n"
    "key\tJapanese\tEnglish\n"
    "hello\tこんにちは\tHello\n"
    "bye\tさようなら\tGoodbye\n"
    "jaonly\t日本だけ\n"
    "multi\t一行目\\n二行目\tline one\\nline two\n"
    "hello\t重複\tDuplicate\n";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localization::ResetInstance();
    engine::Resources::Register<Localization>(Localization::LocalizationPath,
                                              [] { return Localization::FromTable(kTable); });
    engine::SceneManager::RegisterScene("Title", 0, [] {});
    engine::SceneManager::RegisterScene("Game", 1, [] {});
    h.Boot("Title");
  }
  void TearDown() override { Localization::ResetInstance(); }

  engine::Text* NewText(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Text>();
  }
  std::size_t Registered() const { return Localization::Instance()->_keyAndTextList->size(); }

  test_support::Harness h;
};

TEST_F(LocalizationTest, LooksUpTextsInTheCurrentLanguage) {
  Localization::Initialize("Japanese");
  EXPECT_EQ(Localization::GetText("hello"), "こんにちは");  // the first of two equal keys wins
  Localization::Initialize("English");
  EXPECT_EQ(Localization::GetText("hello"), "Hello");
  EXPECT_EQ(Localization::GetText("multi"), "line one\nline two");
  EXPECT_EQ(Localization::GetText("jaonly"), "");  // no English text in its row
  EXPECT_EQ(Localization::GetText("missing"), "");
  EXPECT_EQ(Localization::GetText("Hello"), "");  // keys are case-sensitive
}

TEST_F(LocalizationTest, AnUnknownLanguageSelectsTheFirstColumn) {
  Localization::Initialize("French");
  EXPECT_EQ(Localization::GetLanguageIndex(), 0);
  EXPECT_EQ(Localization::GetText("bye"), "さようなら");
  EXPECT_EQ(Localization::GetLanguageIndex("English"), 1);
  EXPECT_EQ(Localization::GetLanguageIndex("Klingon"), 0);
}

TEST_F(LocalizationTest, RegisteredWidgetsFollowTheLanguageAndAreKeyedOnce) {
  Localization::Initialize("Japanese");
  engine::Text* text = NewText("Label");
  auto* lt = text->gameObject()->AddComponent<LocalizationText>();
  lt->key = "hello";
  // The key is set after AddComponent, so the component is switched off and on to register the
  // widget under it.
  lt->SetEnabled(false);
  lt->SetEnabled(true);
  EXPECT_EQ(text->text(), "こんにちは");
  lt->SetEnabled(false);
  lt->SetEnabled(true);
  EXPECT_EQ(Registered(), 1u);

  // A new key applied by re-enabling replaces the old one in the same entry.
  lt->SetEnabled(false);
  lt->key = "bye";
  lt->SetEnabled(true);
  EXPECT_EQ(Registered(), 1u);
  Localization::Initialize("English");
  // Goodbye shows that the entry now holds bye; the old key would have given Hello.
  EXPECT_EQ(text->text(), "Goodbye");

  // A language given for one widget leaves the current language alone.
  engine::Text* other = NewText("Other");
  Localization::SetLocalizationText("hello", other, "Japanese");
  EXPECT_EQ(other->text(), "こんにちは");
  EXPECT_EQ(Localization::GetText("hello"), "Hello");
}

TEST_F(LocalizationTest, AMissingRowShowsAnEmptyText) {
  Localization::Initialize("English");
  engine::Text* text = NewText("Label");
  text->SetText("placeholder");
  Localization::SetLocalizationText("nothing-here", text);
  EXPECT_EQ(text->text(), "");
  Localization::SetLocalizationText("", text);  // an empty key registers nothing
  // The one entry comes from nothing-here: a key without a row is still registered, while the
  // empty key adds none.
  EXPECT_EQ(Registered(), 1u);
}

TEST_F(LocalizationTest, WidgetsOfAnUnloadedSceneAreSkippedAndPrunedLater) {
  Localization::Initialize("Japanese");
  h.LoadScene("Game");
  engine::Text* gone = NewText("InGame");
  Localization::SetLocalizationText("hello", gone);
  h.LoadScene("Title");
  Localization::Initialize("English");  // must not touch the destroyed widget
  engine::Text* kept = NewText("InTitle");
  Localization::SetLocalizationText("bye", kept);
  EXPECT_EQ(kept->text(), "Goodbye");
  // Registering the second widget drops the dead entry: two were added, and one is left.
  EXPECT_EQ(Registered(), 1u);
}

TEST_F(LocalizationTest, TheWorkingCopyLeavesTheAssetUntouched) {
  auto asset = engine::Resources::Load<Localization>(Localization::LocalizationPath);
  Localization::Initialize("English");
  Localization::SetLocalizationText("hello", NewText("Label"));
  // Initialize and the registration change the copy behind Instance, so the loaded asset keeps
  // Japanese as its language and an empty list.
  EXPECT_EQ(asset->_mainLanguage, "Japanese");
  EXPECT_TRUE(asset->_keyAndTextList->empty());
}

// The authored table: every row has both texts, keys are unique, and the texts that the game
// builds by key exist.
TEST(LocalizationTableTest, TheGamesTableIsCompleteInBothLanguages) {
  test_support::Harness h;
  auto text = engine::Resources::ReadText("localization/localization.tsv");
  ASSERT_TRUE(text.has_value());
  auto table = Localization::FromTable(*text);
  ASSERT_EQ(table->_languages, (std::vector<std::string>{"Japanese", "English"}));
  std::set<std::string> keys;
  for (const auto& row : table->_data) {
    EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    // ASSERT stops here on a short row, because the next two checks index both values.
    ASSERT_EQ(row.values.size(), 2u) << row.key;
    EXPECT_FALSE(row.values[0].empty()) << row.key;
    EXPECT_FALSE(row.values[1].empty()) << row.key;
  }
  for (const char* key : {"t31", "t32", "t33", "t34", "t56", "t61", "t63", "t71", "t88", "t103", "t106", "net3",
                          "net4", "net7", "net8", "net9", "d0", "d7", "hand0", "hand2", "cha6", "cha14"})
    EXPECT_TRUE(keys.count(key)) << key;
  const auto* row = Localization::GetKeyValue("t31", &table->_data);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->values[1], "Checkmate");
}

}  // namespace
