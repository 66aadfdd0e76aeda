/*
 * Checks the typed values in memory, without a file. The fixture closes the store before and after
 * each test, which leaves it empty and with no path, so no test calls Open. Setters then change
 * that shared store and getters read it back, with defaults chosen to differ from the stored
 * values.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/store/prefs.h"

using store::Prefs;

namespace {

class PrefsValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Close(); }
  void TearDown() override { Prefs::Close(); }
};

TEST_F(PrefsValuesTest, AbsentKeysGiveTheCallersDefault) {
  EXPECT_FALSE(Prefs::HasKey("missing"));
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("missing"), "");
  EXPECT_EQ(Prefs::GetString("missing", "x"), "x");
}

// A key holds one typed value: reading it as another type gives the default, as the engine's store
// does, and HasKey does not care about the type.
TEST_F(PrefsValuesTest, ReadingAsAnotherTypeGivesTheDefault) {
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetString("s", "12");
  EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("i", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  // The text 12 is not parsed into a number, just as the 2.5 above is not rounded to one.
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  EXPECT_TRUE(Prefs::HasKey("i") && Prefs::HasKey("f") && Prefs::HasKey("s"));
}

TEST_F(PrefsValuesTest, WritingAnotherTypeReplacesTheValue) {
  Prefs::SetInt("k", 3);
  Prefs::SetString("k", "three");
  // The key has a single slot, so the old 3 is gone and not kept beside the text.
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_EQ(Prefs::GetString("k"), "three");
}

TEST_F(PrefsValuesTest, DeleteKeyAndDeleteAll) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  // Deleting an absent key is allowed and does nothing.
  Prefs::DeleteKey("never there");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsValuesTest, MemoryOnlyStoreSavesNothingAndSucceeds) {
  Prefs::SetInt("a", INT_MIN);
  EXPECT_TRUE(Prefs::path().empty());
  // With no path there is nothing to write, which counts as success, so callers need no special
  // case.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("a"), INT_MIN);
}

}  // namespace
