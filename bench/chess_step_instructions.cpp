// The instruction count of every engine step, under callgrind: each root step of each bench
// position's analysis is dumped on its own, named "L<level> p<position> s<step>". Instruction
// counts repeat exactly from run to run, so they show a step's cost on a busy machine too.
//   valgrind --tool=callgrind --collect-atstart=no chess_step_instructions 9
//   valgrind --tool=callgrind --collect-atstart=no chess_step_instructions 9 <position> <step>
// The first form dumps every step of the level; the second collects only one step, for
// callgrind_annotate. Outside valgrind the requests do nothing.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/chess_positions.h"
#include "chess/cg_alpha_beta_engine.h"
#include "tests/chess/position_reader.h"

int main(int argc, char** argv) {
  const int levelNumber = argc > 1 ? std::atoi(argv[1]) : 9;
  if (levelNumber < 8 || levelNumber > 10) {
    std::fprintf(stderr, "level must be 8, 9 or 10\n");
    return 2;
  }
  const bool one = argc > 3;
  const int onlyPosition = one ? std::atoi(argv[2]) : -1;
  const int onlyStep = one ? std::atoi(argv[3]) : -1;
  const ChessBenchLevel& level = kChessBenchLevels[levelNumber - 8];
  const auto& fens = ChessBenchPositions();
  for (int p = 0; p < static_cast<int>(fens.size()); ++p) {
    if (one && p != onlyPosition) continue;
    cgBoard board = chess_test::FromFen(fens[static_cast<std::size_t>(p)]);
    cgAlphaBetaEngine e;
    e.SearchDepthWeak = static_cast<std::uint8_t>(level.weak);
    e.SearchDepthStrong = static_cast<std::uint8_t>(level.strong);
    e._board = &board;
    e.MoveAsWhite = board.whiteTurnToMove();
    e.SetMoves();
    if (e.Moves.size() < 2) continue;
    e.BeginAnalysis();
    bool more = true;
    for (int s = 0; more; ++s) {
      const bool measured = !one || s == onlyStep;
      if (measured) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
      }
      more = e.AnalyzeNextRootMove();
      if (measured) {
        CALLGRIND_TOGGLE_COLLECT;
        if (!one) {
          const std::string name = "L" + std::to_string(levelNumber) + " p" + std::to_string(p) + " s" + std::to_string(s);
          CALLGRIND_DUMP_STATS_AT(name.c_str());
        }
      }
    }
  }
  return 0;
}
