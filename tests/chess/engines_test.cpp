// The four engines driven frame by frame on the headless engine: book replay, root search,
// orderings, progress and the random picks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>

#include "chess/cg_alpha_beta_average_engine.h"
#include "chess/cg_alpha_beta_engine.h"
#include "chess/cg_alpha_beta_reverse_engine.h"
#include "chess/cg_global.h"
#include "chess/cg_random_engine.h"
#include "tests/chess/position_reader.h"
#include "tests/chess/reference_listing.h"
#include "tests/support/harness.h"

namespace {

using chess_test::FromFen;
using chess_test::Move;

// Every move built here is the same a2->a3, so two of them differ only in val and in which object
// they are.
cgMoveRef WithVal(int val) {
  auto m = Move("a2", "a3");
  m->val = val;
  return m;
}

std::vector<int> Vals(const cgMoveList& list) {
  std::vector<int> out;
  for (const auto& m : list) out.push_back(m->val);
  return out;
}

// Holds one harness, one game object and the result of the latest request. A test makes an engine,
// hands it a board through Request, then steps frames until the engine reports Finished.
class Engines : public ::testing::Test {
 public:
  // Puts an engine on the shared game object with a fixed random seed, so that a run repeats
  // exactly. The depths are set only for types derived from cgAlphaBetaEngine; if constexpr drops
  // that block for others, such as cgRandomEngine, which therefore ignore the arguments.
  template <class E>
  E* Make(int weak = 1, int strong = 1, int endGame = 1) {
    auto* e = go->AddComponent<E>();
    e->SetRandomSource(cgSeededRandom(7));
    if constexpr (std::is_base_of_v<cgAlphaBetaEngine, E>) {
      e->SearchDepthWeak = static_cast<std::uint8_t>(weak);
      e->SearchDepthStrong = static_cast<std::uint8_t>(strong);
      e->SearchDepthEndGame = static_cast<std::uint8_t>(endGame);
    }
    return e;
  }
  // Clears the count and the last move before asking, so both describe this request alone. The
  // callback writes into the fixture, which must outlive the search.
  void Request(cgEngineBase* e, cgBoard& b, bool white) {
    calls = 0;
    got.reset();
    e->MakeMove(&b, white, [this](cgMoveRef m, cgEngineBase*) {
      ++calls;
      got = std::move(m);
    });
  }
  // Returns whether Finished was reached within the bound of 500, so callers assert on it before
  // they read any result.
  bool RunToEnd(cgEngineBase* e) {
    return h.StepUntil([e] { return e->Finished; }, 500);
  }

  // Members are initialised in the order they are declared, so the harness exists before the game
  // object is created.
  test_support::Harness h;
  engine::GameObject* go = engine::GameObject::Create("Engines");
  int calls = 0;
  cgMoveRef got;
};

// The queen on b2 covers a2 and b1 and is undefended, so taking it is the only move. A val still
// at 0 shows that no score was written, even with a depth of 3.
TEST_F(Engines, SingleLegalMoveIsPlayedUnsearched) {
  cgBoard b = FromFen("k7/8/8/8/8/8/1q6/K7 w - -");
  auto* e = Make<cgAlphaBetaEngine>(3, 3, 3);
  Request(e, b, true);
  ASSERT_TRUE(RunToEnd(e));
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(cgGlobal::MoveToString(got), "a1->b2");
  EXPECT_EQ(got->val, 0);
}

// Black is stalemated here. The callback never comes, so a caller has to watch Finished to learn
// that the request is over.
TEST_F(Engines, NoLegalMoveFinishesWithoutCallback) {
  cgBoard b = FromFen("7k/5Q2/6K1/8/8/8/8/8 b - -");
  for (cgEngineBase* e : std::initializer_list<cgEngineBase*>{Make<cgAlphaBetaEngine>(), Make<cgRandomEngine>()}) {
    Request(e, b, false);
    ASSERT_TRUE(RunToEnd(e));
    EXPECT_TRUE(e->Moves.empty());
    EXPECT_EQ(calls, 0);
  }
}

// Checks both sides of each boundary. With nine root moves even a weight of 127 gets the end game
// depth; from ten on, a weight of 21 gets the strong depth and 20 the weak one.
TEST_F(Engines, DepthByRootCountAndWeight) {
  auto* e = Make<cgAlphaBetaEngine>(2, 3, 5);
  // Nine references to one move are enough, because only the size of the list matters here.
  e->Moves.assign(9, Move("a2", "a3"));
  EXPECT_EQ(e->DepthFor(cgSimpleMove(0, 1, 127)), 5);
  e->Moves.assign(10, Move("a2", "a3"));
  EXPECT_EQ(e->DepthFor(cgSimpleMove(0, 1, 21)), 3);
  EXPECT_EQ(e->DepthFor(cgSimpleMove(0, 1, 20)), 2);
}

TEST_F(Engines, BestEngineTakesTheHangingQueenAndKeepsTheBoard) {
  cgBoard b = FromFen("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
  const cgBoard::Squares before = b.squares;
  auto* e = Make<cgAlphaBetaEngine>(2, 2, 2);
  Request(e, b, true);
  // Stepped by hand instead of through RunToEnd, so that the squares are compared after every
  // frame: whatever the search plays must be taken back before the frame ends.
  while (!e->Finished) {
    h.Step();
    ASSERT_EQ(b.squares, before);
  }
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(cgGlobal::MoveToString(got), "d2->d5");
  EXPECT_EQ(got, e->Moves[0]);
  EXPECT_EQ(e->CurrentBoardValue, b.Evaluate());
}

TEST_F(Engines, BestEngineSeesMateAsKingCapture) {
  // Rook to the back rank mates; the search sees black's king lost on the next move.
  cgBoard b = FromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
  // Depth counts the plies after the root move. Two are needed: Black's reply, then White's
  // capture of the king.
  auto* e = Make<cgAlphaBetaEngine>(2, 2, 2);
  Request(e, b, true);
  ASSERT_TRUE(RunToEnd(e));
  EXPECT_EQ(cgGlobal::MoveToString(got), "a1->a8");
}

// The search as written out plainly: the plain reference listing's children played as move
// objects, Evaluate at the leaves.
int PlainAlphaBeta(cgBoard& b, const cgMoveRef& node, int depth, int alpha, int beta, bool maximizing) {
  // Each call plays its own node and reverts it before returning, so the caller finds the board as
  // it left it.
  b.move(node);
  int value;
  if (depth == 0) {
    value = b.Evaluate();
  } else {
    value = maximizing ? INT_MIN : INT_MAX;
    // The side is taken from maximizing and not from the board's own turn, so sides alternate in
    // the search even while a handicap keeps White to move.
    for (const auto& record : chess_test::ReferenceLegalMoves(b, maximizing)) {
      const int v = PlainAlphaBeta(b, cgBoard::MakeListedMove(record), depth - 1, alpha, beta, !maximizing);
      value = maximizing ? std::max(value, v) : std::min(value, v);
      if (maximizing)
        alpha = std::max(alpha, value);
      else
        beta = std::min(beta, value);
      // After a cutoff the value is only a bound. It depends on the order of the children and on
      // the window, so scores can be compared only when both are the same.
      if (alpha >= beta) break;
    }
  }
  b.revert();
  return value;
}

TEST_F(Engines, RootScoresMatchThePlainSearch) {
  struct Case {
    const char* fen;
    int weak, strong, endGame, handicap, historyMoves;
  } cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2, 3, 3, 0, 0},
      {"r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq -", 2, 3, 3, 0, 0},
      {"3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - -", 3, 2, 3, 0, 0},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 2, 2, 2, 0, 0},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3, 3, 4, 0, 0},
      {"8/8/8/2b5/8/4N3/2k5/K7 w - -", 3, 3, 4, 0, 0},
      // A handicap: white still to move twice, and nobody captures yet.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3, 3, 3, 3, 1},
  };
  for (const Case& c : cases) {
    cgBoard b = FromFen(c.fen);
    b.handiTurn = c.handicap;
    for (int i = 0; i < c.historyMoves; ++i) b.move(Move("e2", "e4"));
    // Read after the history moves, because with a handicap White can still be to move after
    // having moved.
    const bool white = b.whiteTurnToMove();
    auto* e = Make<cgAlphaBetaEngine>(c.weak, c.strong, c.endGame);
    e->_board = &b;
    e->MoveAsWhite = white;
    // The engine's steps are called directly, without frames, so the board and side that they use
    // are filled in by hand first.
    e->SetMoves();
    std::vector<int> expected;
    // One window runs across all root moves, as in the search, so a later move's score may be a
    // bound set by an earlier one.
    int alpha = INT_MIN, beta = INT_MAX;
    for (const auto& m : e->Moves) {
      // The root move itself is played inside the call, so the other side chooses next. DepthFor
      // also reads the size of Moves, which must already be filled.
      const int v = PlainAlphaBeta(b, m, e->DepthFor(*m), alpha, beta, !white);
      expected.push_back(v);
      if (white)
        alpha = std::max(alpha, v);
      else
        beta = std::min(beta, v);
    }
    e->BeginAnalysis();
    while (e->AnalyzeNextRootMove()) {
    }
    // Compared position by position, so the scores must still stand in search order, before any
    // sorting.
    EXPECT_EQ(Vals(e->Moves), expected) << c.fen;
  }
}

TEST_F(Engines, OrderingsKeepEqualScoresInSearchOrder) {
  cgMoveList list{WithVal(5), WithVal(7), WithVal(7), WithVal(3)};
  const cgMoveRef firstSeven = list[1];
  cgAlphaBetaEngine::SortMovesOnBoardValue(list, true);
  EXPECT_EQ(Vals(list), (std::vector<int>{7, 7, 5, 3}));
  EXPECT_EQ(list[0], firstSeven);
  // Sorts the list that is already descending. Simply reversing it would give the same values but
  // swap the two sevens, which the next check on the object would catch.
  cgAlphaBetaEngine::SortMovesOnBoardValue(list, false);
  EXPECT_EQ(Vals(list), (std::vector<int>{3, 5, 7, 7}));
  EXPECT_EQ(list[2], firstSeven);

  cgMoveList avg{WithVal(0), WithVal(20), WithVal(10), WithVal(30)};
  // The distances from 15 are 15, 5, 5 and 15, so 20 and 10 come first and each tied pair keeps
  // its order.
  cgAlphaBetaAverageEngine::SortMovesOnBoardAverageValue(avg);  // mean 15
  EXPECT_EQ(Vals(avg), (std::vector<int>{20, 10, 0, 30}));
  cgMoveList none;
  cgAlphaBetaAverageEngine::SortMovesOnBoardAverageValue(none);
}

TEST_F(Engines, ReverseEngineHandsBackItsWorstMove) {
  cgBoard b = FromFen("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
  // Both sides are asked on the same board, whoever is to move there. Scores count in White's
  // favour, so the worst move is the minimum for White and the maximum for Black.
  for (bool white : {true, false}) {
    auto* e = Make<cgAlphaBetaReverseEngine>(1, 1, 1);
    Request(e, b, white);
    ASSERT_TRUE(RunToEnd(e));
    ASSERT_EQ(calls, 1);
    const std::vector<int> v = Vals(e->Moves);
    if (white)
      EXPECT_EQ(v.front(), *std::min_element(v.begin(), v.end()));
    else
      EXPECT_EQ(v.front(), *std::max_element(v.begin(), v.end()));
    EXPECT_EQ(got, e->Moves[0]);
  }
}

TEST_F(Engines, AverageEngineHandsBackTheMoveNearestTheMean) {
  cgBoard b = FromFen("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
  auto* e = Make<cgAlphaBetaAverageEngine>(1, 1, 1);
  Request(e, b, true);
  ASSERT_TRUE(RunToEnd(e));
  float sum = 0;
  for (const auto& m : e->Moves) sum += static_cast<float>(m->val);
  const float mean = sum / static_cast<float>(e->Moves.size());
  // Moves equally near the mean all pass, so the check does not depend on how a tie is settled.
  for (const auto& m : e->Moves)
    EXPECT_LE(std::fabs(mean - static_cast<float>(got->val)), std::fabs(mean - static_cast<float>(m->val)));
}

TEST_F(Engines, ProgressRisesOneRootMoveAFrame) {
  cgBoard b;
  auto* e = Make<cgAlphaBetaEngine>(1, 1, 1);
  Request(e, b, true);
  // Progress runs one move ahead of the search: with none of the 20 searched it is 1/20, and after
  // the first it is 2/20.
  h.Step();  // root moves listed, search not yet begun
  ASSERT_EQ(e->TotalMovesToAnalyze, 20);
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.05f);
  h.Step();  // first root move searched
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.10f);
  h.Step();
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.15f);
  ASSERT_TRUE(RunToEnd(e));
  EXPECT_FLOAT_EQ(e->GetProgress(), 1.0f);
}

std::vector<cgMoveList> Book(int lines, const char* from, const char* to) {
  std::vector<cgMoveList> book;
  // All lines are alike, so whichever one is picked gives the same first move.
  for (int i = 0; i < lines; ++i) book.push_back(cgMoveList{Move(from, to), Move("e7", "e5")});
  return book;
}

TEST_F(Engines, BookPausesEveryFiftyLines) {
  struct Case {
    int lines, extra, framesToMove;
  } cases[] = {{40, 0, 1}, {120, 2, 3}};
  for (const auto& c : cases) {
    cgBoard b;
    auto* e = Make<cgAlphaBetaEngine>(1, 1, 1);
    e->isUseTrace = true;
    e->SetTraceData(Book(c.lines, "d2", "d4"));
    Request(e, b, true);
    h.Step(c.framesToMove - 1);
    EXPECT_EQ(calls, 0) << c.lines;
    h.Step();
    ASSERT_EQ(calls, 1) << c.lines;
    EXPECT_EQ(e->TotalMovesToAnalyze, 20 + c.extra);
    EXPECT_TRUE(e->isFoundTrace);
    EXPECT_EQ(cgGlobal::MoveToString(got), "d2->d4");
    EXPECT_FLOAT_EQ(e->GetProgress(), 1.0f);
    EXPECT_EQ(e->MovesLeftToAnalyze, 0);
  }
}

TEST_F(Engines, BookMoveForBlackIsTheBooksOwnObject) {
  cgBoard b;
  b.move(Move("e2", "e4"));
  auto* e = Make<cgRandomEngine>();
  e->isUseTrace = true;
  std::vector<cgMoveList> book{cgMoveList{Move("d2", "d4"), Move("d7", "d5")},
                               cgMoveList{Move("e2", "e4"), Move("c7", "c5")}};
  // Kept to compare objects, not squares: an equal move from the engine's own list would fail.
  // Only the second line starts with the e2->e4 played, and its entry 1 is Black's reply.
  const cgMoveRef bookMove = book[1][1];
  e->SetTraceData(book);
  Request(e, b, false);
  ASSERT_TRUE(RunToEnd(e));
  EXPECT_EQ(got, bookMove);
}

// No pawn can go from e2 to e5, so the engine falls back on its search. Twenty root moves show
// that the book move was not added to the list.
TEST_F(Engines, BookMoveThatIsNotLegalContributesNothing) {
  cgBoard b;
  auto* e = Make<cgAlphaBetaEngine>(1, 1, 1);
  e->isUseTrace = true;
  e->SetTraceData(Book(3, "e2", "e5"));
  Request(e, b, true);
  ASSERT_TRUE(RunToEnd(e));
  EXPECT_FALSE(e->isFoundTrace);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e->Moves.size(), 20u);
}

TEST_F(Engines, BookIsIgnoredWhenOff) {
  cgBoard b;
  auto* e = Make<cgRandomEngine>();
  e->SetTraceData(Book(3, "d2", "d4"));
  Request(e, b, true);
  ASSERT_TRUE(RunToEnd(e));
  // The move itself is not checked, since a random pick may also happen to be d2->d4.
  EXPECT_FALSE(e->isFoundTrace);
}

TEST_F(Engines, RandomEngineFillsMovesOneAFrameAndAnyCanComeFirst) {
  std::set<std::string> firsts;
  for (int pick = 0; pick < 3; ++pick) {
    cgBoard b = FromFen("k7/8/8/8/8/8/8/K7 w - -");
    auto* e = Make<cgRandomEngine>();
    // The source gives the same answer at every draw, whatever its argument. The king has three
    // moves, a2, b1 and b2, and picks 0, 1 and 2 must each bring a different one to the front.
    e->SetRandomSource([pick](int) { return pick; });
    Request(e, b, true);
    for (std::size_t n = 1; n <= 3; ++n) {
      h.Step();
      EXPECT_EQ(e->Moves.size(), n);
      EXPECT_EQ(calls, 0);
    }
    h.Step();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got, e->Moves[0]);
    firsts.insert(cgGlobal::MoveToString(got));
  }
  EXPECT_EQ(firsts.size(), 3u);
}

}  // namespace
