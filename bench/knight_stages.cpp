// Making all 6000 knight's-tour stages from their seeds and checking each one's walk.
#include <benchmark/benchmark.h>

#include "knighttour/knight_stage_generator.h"

namespace {

// The walk of every answer: each ply a knight move from where the last one ended.
bool WalkHolds(const std::string& stage) {
  size_t answer = stage.rfind('&');
  for (size_t i = answer + 1; i + 6 < stage.size(); i += 8) {
    int dx = std::abs(stage[i + 5] - stage[i + 1]), dy = std::abs(stage[i + 6] - stage[i + 2]);
    if (dx * dy != 2) return false;
  }
  return true;
}

void BM_AllStages(benchmark::State& state) {
  for (auto _ : state) {
    int good = 0;
    for (int type = 0; type < 3; ++type)
      for (const std::string& s : knighttour::BuildStageList(type)) good += WalkHolds(s) ? 1 : 0;
    if (good != 6000) state.SkipWithError("a stage's walk does not hold");
    benchmark::DoNotOptimize(good);
  }
}
BENCHMARK(BM_AllStages)->Unit(benchmark::kMillisecond);

}  // namespace
