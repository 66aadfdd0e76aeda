// One engine step (one root move searched) at the three strongest levels, over a fixed suite of
// positions: every root step of each position's analysis is timed; the median and the worst go
// into the counters. Each step counts with the fastest of kRepeats runs of the whole analysis, so
// that a step the scheduler happened to interrupt does not pass for a slow one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/chess_positions.h"
#include "chess/cg_alpha_beta_engine.h"
#include "tests/chess/position_reader.h"

namespace {

constexpr int kRepeats = 5;

// The time of every root step of one position's analysis, in microseconds.
std::vector<double> StepTimes(const char* fen, const ChessBenchLevel& level) {
  cgBoard board = chess_test::FromFen(fen);
  cgAlphaBetaEngine e;
  e.SearchDepthWeak = static_cast<std::uint8_t>(level.weak);
  e.SearchDepthStrong = static_cast<std::uint8_t>(level.strong);
  e._board = &board;
  e.MoveAsWhite = board.whiteTurnToMove();
  e.SetMoves();
  std::vector<double> steps;
  if (e.Moves.size() < 2) return steps;
  e.BeginAnalysis();
  bool more = true;
  while (more) {
    const auto t0 = std::chrono::steady_clock::now();
    more = e.AnalyzeNextRootMove();
    steps.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  return steps;
}

void BM_EngineStep(benchmark::State& state) {
  const ChessBenchLevel& level = kChessBenchLevels[state.range(0) - 8];
  std::vector<double> steps;
  for (auto _ : state) {
    steps.clear();
    for (const char* fen : ChessBenchPositions()) {
      std::vector<double> fastest = StepTimes(fen, level);
      for (int r = 1; r < kRepeats; ++r) {
        const std::vector<double> again = StepTimes(fen, level);
        for (std::size_t i = 0; i < fastest.size(); ++i) fastest[i] = std::min(fastest[i], again[i]);
      }
      steps.insert(steps.end(), fastest.begin(), fastest.end());
    }
  }
  std::sort(steps.begin(), steps.end());
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["median_us"] = steps.empty() ? 0 : steps[steps.size() / 2];
  state.counters["p99_us"] = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
  state.counters["worst_us"] = steps.empty() ? 0 : steps.back();
}

BENCHMARK(BM_EngineStep)->DenseRange(8, 10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
