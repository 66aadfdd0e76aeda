// Builds knight's-tour stages: a random knight walk on an empty board, its last landing and some
// earlier ones turned into targets, then blocked squares off the path (some of them in the
// centre). The result is a stage string "moves&64 digits&answer", the answer written here in the
// game-record notation ("Nh8_Ng6 Ng6_Nf8 ..."). Pure: nothing of a scene is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "knighttour/knight_stage_random.h"
#include "servicekit/point.h"

namespace knighttour {

// One parameter set: how many moves, targets, blocked squares and blocked centre squares.
struct StageParams {
  int moveNum = 9;
  int colorNum = 2;
  int moveNgNum = 15;
  int centerNgNum = 4;
};

// A parameter set that could not make its stages within its attempts.
class StageSetShort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KnightStageGenerator {
 public:
  static constexpr int LoopLimit = 1000;
  static constexpr int StageLimit = 100;

  explicit KnightStageGenerator(uint64_t seed) : random_(seed) {}

  // The eight knight targets of (x, y) in the walk's order, off-board ones included.
  static std::vector<Tarvo::Point> GetKnightMovePointList(int x, int y);
  // Files c..f, ranks 3..6, x-major.
  static std::vector<Tarvo::Point> GetCenterPointList();
  static std::string BoardInfoToString(const std::vector<int>& boardInfo);
  static int SquareIndex(int x, int y) { return x + 56 - 8 * y; }
  // "a1".."h8" of board coordinates.
  static std::string SquareName(int x, int y);

  // One attempt: the stage string, or nothing when the walk runs into a dead end, the squares
  // for targets or blocks run out, or the board was already made (boards seen so far are kept).
  std::optional<std::string> Attempt(const StageParams& params);

  struct SetResult {
    std::vector<std::string> stages;
    int attempts = 0;
  };
  // Attempts (at most LoopLimit) until `count` new stages exist.
  SetResult CreateSet(const StageParams& params, int count = StageLimit);

  // Boards (64 digits) that no further stage may repeat.
  std::unordered_set<std::string>& seenBoards() { return seen_; }

 private:
  StageRandom random_;
  std::unordered_set<std::string> seen_;
};

// The per-block counts of a stage list (20 blocks of 100): 0 = 3 moves, 1 = 6, 2 = 9.
StageParams BlockParams(int boardType, int block);
// The 2000 stages of a board type, from its fixed seed, with the rows the game has always had at
// their places. Throws StageSetShort when a block comes out short.
std::vector<std::string> BuildStageList(int boardType);
// The rows kept at their places: stage number (from 1) and string, per board type.
struct FixedStage {
  int stageNo;
  const char* text;
};
const std::vector<FixedStage>& FixedStages(int boardType);

// The Move9 batch of the debug action: 20 parameter sets, each up to 100 stages, as source lines
// ("\"9&...&...\",\n"). Short sets are reported through `attemptsPerSet` (attempts made).
std::string CreateBatchSource(uint64_t seed, std::vector<int>* attemptsPerSet, std::vector<int>* madePerSet);

}  // namespace knighttour
