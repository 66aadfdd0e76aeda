/*
 * Makes stage strings by trial: Attempt walks, marks and blocks one random board, and CreateSet
 * repeats it until enough boards exist or the attempts run out. BuildStageList fills a whole list
 * around its fixed rows and CreateBatchSource writes sets as source lines, both with counts from
 * BlockParams. The generator carries its random state from one attempt to the next, so the order
 * of draws and blocks decides the stages that follow.
 */
#include "knighttour/knight_stage_generator.h"

#include <utility>

namespace knighttour {

namespace {

// These values become the digits of the board text and match KnightTourManager::MassType. Each
// must stay a single digit, or the text would no longer be 64 characters.
constexpr int kNone = 0;
constexpr int kColor = 1;
constexpr int kMoveNg = 2;
constexpr int kStart = 3;
constexpr int kKnightMove = 4;

bool OnBoard(Tarvo::Point p) { return p.x >= 0 && p.x <= 7 && p.y >= 0 && p.y <= 7; }

// Removes and returns a uniformly drawn element.
template <class T>
T DrawFrom(std::vector<T>& list, StageRandom& random) {
  // The list must not be empty, since Below needs n above 0; callers check first. Erasing keeps
  // the order of the rest, so a seed repeats its draws.
  size_t k = static_cast<size_t>(random.Below(static_cast<int>(list.size())));
  T v = list[k];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
  return v;
}

// Each list has its own seed, so regenerating one type never shifts the others.
constexpr uint64_t kListSeeds[3] = {0x4B6E696768743301ull, 0x4B6E696768743602ull, 0x4B6E696768743903ull};

}  // namespace

std::vector<Tarvo::Point> KnightStageGenerator::GetKnightMovePointList(int x, int y) {
  // DrawFrom picks by position, so another order here would change the stages a seed makes.
  return {{x - 2, y + 1}, {x - 1, y + 2}, {x + 2, y + 1}, {x + 1, y + 2},
          {x - 2, y - 1}, {x - 1, y - 2}, {x + 2, y - 1}, {x + 1, y - 2}};
}

std::vector<Tarvo::Point> KnightStageGenerator::GetCenterPointList() {
  std::vector<Tarvo::Point> list;
  for (int x = 2; x <= 5; ++x)
    for (int y = 2; y <= 5; ++y) list.push_back({x, y});
  return list;
}

std::string KnightStageGenerator::BoardInfoToString(const std::vector<int>& boardInfo) {
  std::string s;
  for (int v : boardInfo) s += std::to_string(v);
  return s;
}

std::string KnightStageGenerator::SquareName(int x, int y) {
  return std::string(1, static_cast<char>('a' + x)) + std::string(1, static_cast<char>('1' + y));
}

std::optional<std::string> KnightStageGenerator::Attempt(const StageParams& params) {
  std::vector<int> board(64, kNone);
  int start = random_.Below(64);
  board[static_cast<size_t>(start)] = kStart;
  // The inverse of SquareIndex, where index 0 is a8 and 63 is h1: start 7 gives (7, 7), which is
  // h8, and 7 + 56 - 56 leads back to 7.
  Tarvo::Point at{start % 8, 7 - start / 8};

  std::string answer;
  std::vector<int> candidates;
  for (int i = 1; i <= params.moveNum; ++i) {
    std::vector<Tarvo::Point> targets = GetKnightMovePointList(at.x, at.y);
    std::optional<Tarvo::Point> next;
    while (!targets.empty() && !next) {
      Tarvo::Point p = DrawFrom(targets, random_);
      // OnBoard comes first because SquareIndex does not check its range: (8, 3) would give 8 + 56
      // - 24 = 40, the index of a3.
      if (OnBoard(p) && board[static_cast<size_t>(SquareIndex(p.x, p.y))] == kNone) next = p;
    }
    if (!next) return std::nullopt;
    if (!answer.empty()) answer += ' ';
    answer += "N" + SquareName(at.x, at.y) + "_N" + SquareName(next->x, next->y);
    int index = SquareIndex(next->x, next->y);
    // The last landing is always a target. The others are marked as walked, so the knight does not
    // return to them and no block lands there.
    board[static_cast<size_t>(index)] = i == params.moveNum ? kColor : kKnightMove;
    // The first landing stays plain: a stage never opens on a target.
    if (i >= 2 && i <= params.moveNum - 1) candidates.push_back(index);
    at = *next;
  }

  int placed = 0;
  // The last landing already counts as one target, so colorNum - 1 remain, and the loop places at
  // least one. With 3 moves only the second landing is a candidate, enough for a colorNum of 2.
  do {
    if (candidates.empty()) return std::nullopt;
    board[static_cast<size_t>(DrawFrom(candidates, random_))] = kColor;
    ++placed;
  } while (placed < params.colorNum - 1);

  std::vector<Tarvo::Point> centre = GetCenterPointList();
  for (placed = 0; placed < params.centerNgNum;) {
    if (centre.empty()) return std::nullopt;
    Tarvo::Point p = DrawFrom(centre, random_);
    int& square = board[static_cast<size_t>(SquareIndex(p.x, p.y))];
    // A square of the path uses up its draw without counting, so the centre can run out before
    // centerNgNum is reached.
    if (square == kNone) {
      square = kMoveNg;
      ++placed;
    }
  }

  // All 64 squares are in the draw, so the centre may end up with more than centerNgNum blocks.
  // Counts of 20 and 5 leave 15 to place here.
  std::vector<int> squares(64);
  for (int k = 0; k < 64; ++k) squares[static_cast<size_t>(k)] = k;
  placed = 0;
  do {
    if (squares.empty()) return std::nullopt;
    int& square = board[static_cast<size_t>(DrawFrom(squares, random_))];
    if (square == kNone) {
      square = kMoveNg;
      ++placed;
    }
  } while (placed < params.moveNgNum - params.centerNgNum);

  // The walked marks have kept blocks off the path; clearing them keeps the path out of the board
  // text.
  for (int& v : board)
    if (v == kKnightMove) v = kNone;
  std::string text = BoardInfoToString(board);
  // Only a finished board is remembered, and without its answer, so two walks that give the same
  // board count as a repeat.
  if (!seen_.insert(text).second) return std::nullopt;
  return std::to_string(params.moveNum) + "&" + text + "&" + answer;
}

KnightStageGenerator::SetResult KnightStageGenerator::CreateSet(const StageParams& params, int count) {
  SetResult result;
  while (static_cast<int>(result.stages.size()) < count && result.attempts < LoopLimit) {
    ++result.attempts;
    if (auto stage = Attempt(params)) result.stages.push_back(std::move(*stage));
  }
  return result;
}

StageParams BlockParams(int boardType, int block) {
  // Blocks run from 1 to 20, which keeps pair within 0 to 9 and inside the table. Block 20 of type
  // 0 has pair 9: 6 blocked squares, 2 of them placed in the centre first.
  const int pair = (block - 1) / 2;
  StageParams p;
  switch (boardType) {
    case 0: {
      static const int blocked[10] = {20, 18, 16, 14, 12, 10, 9, 8, 7, 6};
      p.moveNum = 3;
      p.colorNum = 2;
      p.moveNgNum = blocked[pair];
      p.centerNgNum = block <= 4 ? 5 : block <= 8 ? 4 : block <= 12 ? 3 : 2;
      break;
    }
    case 1:
      p.moveNum = 6;
      p.colorNum = block % 2 == 1 ? 3 : 2;
      p.moveNgNum = 18 - pair;
      p.centerNgNum = block <= 2 ? 5 : block <= 10 ? 4 : block <= 18 ? 3 : 2;
      break;
    default:
      p.moveNum = 9;
      p.colorNum = 2 + (block - 1) % 3;
      p.moveNgNum = 15 + (block - 1) / 3;
      p.centerNgNum = block <= 9 ? 4 : 5;
      break;
  }
  return p;
}

const std::vector<FixedStage>& FixedStages(int boardType) {
  static const std::vector<FixedStage> move3 = {
      {1, "3&0000010322210202000022000002220220022200002000020220000000002000&Nh8_Ng6 Ng6_Nf8 Nf8_Nd7"},
      {2000, "3&0000010200000000000010002000320000000200000000000000000020002000&Ne5_Nd7 Nd7_Nf8 Nf8_Ne6"},
  };
  static const std::vector<FixedStage> move6 = {
      {1, "6&2002000202020000000222000000200020122002020212203020000001000000&Na2_Nc3 Nc3_Nb1 Nb1_Nd2 Nd2_Nf1 "
          "Nf1_Ne3 Ne3_Nc4"},
  };
  static const std::vector<FixedStage> move9 = {
      {1, "9&0200000210220000020202000000000002000202100222200000200003000000&Nb1_Nd2 Nd2_Nb3 Nb3_Nd4 Nd4_Nb5 "
          "Nb5_Na7 Na7_Nc6 Nc6_Na5 Na5_Nc4 Nc4_Na3"},
  };
  return boardType == 0 ? move3 : boardType == 1 ? move6 : move9;
}

std::vector<std::string> BuildStageList(int boardType) {
  constexpr int kBlocks = 20;
  constexpr int kPerBlock = KnightStageGenerator::StageLimit;
  KnightStageGenerator generator(kListSeeds[boardType < 0 || boardType > 2 ? 2 : boardType]);
  std::vector<std::string> list(kBlocks * kPerBlock);
  std::vector<bool> fixed(list.size(), false);
  // The kept rows go in first, so no generated row repeats their boards.
  for (const FixedStage& f : FixedStages(boardType)) {
    std::string text = f.text;
    size_t first = text.find('&');
    generator.seenBoards().insert(text.substr(first + 1, 64));
    list[static_cast<size_t>(f.stageNo - 1)] = text;
    fixed[static_cast<size_t>(f.stageNo - 1)] = true;
  }
  for (int block = 1; block <= kBlocks; ++block) {
    const size_t begin = static_cast<size_t>((block - 1) * kPerBlock);
    // Fixed rows lower the number to make: blocks 1 and 20 of type 0 hold one each, so 99 stay
    // open there.
    int open = 0;
    for (size_t i = begin; i < begin + kPerBlock; ++i) open += fixed[i] ? 0 : 1;
    KnightStageGenerator::SetResult set = generator.CreateSet(BlockParams(boardType, block), open);
    if (static_cast<int>(set.stages.size()) < open) {
      throw StageSetShort("stage list " + std::to_string(boardType) + " block " + std::to_string(block) + ": " +
                          std::to_string(set.stages.size()) + " of " + std::to_string(open) + " stages in " +
                          std::to_string(set.attempts) + " attempts");
    }
    size_t next = 0;
    for (size_t i = begin; i < begin + kPerBlock; ++i)
      if (!fixed[i]) list[i] = std::move(set.stages[next++]);
  }
  return list;
}

std::string CreateBatchSource(uint64_t seed, std::vector<int>* attemptsPerSet, std::vector<int>* madePerSet) {
  KnightStageGenerator generator(seed);
  std::string source;
  for (int block = 1; block <= 20; ++block) {
    KnightStageGenerator::SetResult set = generator.CreateSet(BlockParams(2, block));
    for (const std::string& stage : set.stages) source += "\"" + stage + "\",\n";
    // Either pointer may be null. A short set is no error here; the stages it did make are still
    // written.
    if (attemptsPerSet) attemptsPerSet->push_back(set.attempts);
    if (madePerSet) madePerSet->push_back(static_cast<int>(set.stages.size()));
    // Repeats are refused within a parameter set only, as the batch has always done.
    generator.seenBoards().clear();
  }
  return source;
}

}  // namespace knighttour
