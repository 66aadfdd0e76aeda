// The developer entries' texts: which match to start and which moves to play.
#include "scenes/developer_play.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using OnlineCase = std::tuple<const char*, const char*, bool, bool, bool, const char*>;
// A tuple holds the test's name, the text, whether it must parse, then the expected isFriend,
// isCreate and code; those last three go unread when the text must be refused.
class DeveloperOnlineTest : public ::testing::TestWithParam<OnlineCase> {};

TEST_P(DeveloperOnlineTest, NamesTheMatchToStart) {
  auto [name, text, good, isFriend, isCreate, code] = GetParam();
  auto entry = developer_play::ParseOnline(text);
  ASSERT_EQ(entry.has_value(), good) << text;
  // A refused text leaves the optional empty, so the checks below must not dereference it.
  if (!good) return;
  EXPECT_EQ(entry->isFriend, isFriend);
  EXPECT_EQ(entry->isCreate, isCreate);
  EXPECT_EQ(entry->code, code);
}

// Only the first colon splits word from code, so "join:a:b" keeps "a:b" whole. The word is
// case-sensitive, and "create:" without a code is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeveloperOnlineTest,
    ::testing::Values(OnlineCase{"Random", "random", true, false, false, ""},
                      OnlineCase{"Create", "create:ABC123", true, true, true, "ABC123"},
                      OnlineCase{"Join", "join:ABC123", true, true, false, "ABC123"},
                      OnlineCase{"CodeWithColon", "join:a:b", true, true, false, "a:b"},
                      OnlineCase{"EmptyCode", "create:", false, false, false, ""},
                      OnlineCase{"Unknown", "friend:ABC123", false, false, false, ""},
                      OnlineCase{"Capitalised", "Random", false, false, false, ""}),
    [](const ::testing::TestParamInfo<OnlineCase>& info) { return std::string(std::get<0>(info.param)); });

TEST(DeveloperMoves, ReadsSquaresAndPromotions) {
  auto moves = developer_play::ParseMoves("e2e4,a7a8q,h2h1n");
  ASSERT_TRUE(moves);
  ASSERT_EQ(moves->size(), 3u);
  const auto& e4 = (*moves)[0];
  // Coordinates count from zero with file a and rank 1 at 0, so e2 is (4, 1) and e4 is (4, 3).
  EXPECT_EQ(std::tie(e4.fromX, e4.fromY, e4.toX, e4.toY), std::make_tuple(4, 1, 4, 3));
  EXPECT_FALSE(e4.promotion);
  const auto& a8 = (*moves)[1];
  EXPECT_EQ(std::tie(a8.fromX, a8.fromY, a8.toX, a8.toY), std::make_tuple(0, 6, 0, 7));
  EXPECT_EQ(a8.promotion, ChessPieceType::Queen);
  EXPECT_EQ((*moves)[2].promotion, ChessPieceType::Knight);
  EXPECT_EQ((*moves)[2].text, "h2h1n");
}

TEST(DeveloperMoves, AnyMalformedMoveRejectsTheList) {
  // Parsing is all or nothing: "e2e4," and "e2e4,,e7e5" hold good moves, yet the empty entry
  // beside them voids the whole list.
  for (const char* text : {"", "e2e4,", "e2e9", "i2i4", "e2e4k", "E2E4", "e2-e4", "e2e4,,e7e5", "e2"})
    EXPECT_FALSE(developer_play::ParseMoves(text)) << text;
}

}  // namespace
