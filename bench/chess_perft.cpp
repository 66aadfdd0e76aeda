// Perft through the strict generator with move/revert on one board: nodes per second.
#include <benchmark/benchmark.h>

#include "tests/chess/position_reader.h"
#include "tests/chess/strict_perft.h"

namespace {

// Times complete StrictPerft walks from a fixed position and depth. The board is read once and
// reused by every iteration, so each walk must leave it exactly as it found it.
void RunPerft(benchmark::State& state, const char* fen, int depth) {
  cgBoard b = chess_test::FromFen(fen);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = chess_test::StrictPerft(b, depth);
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  // nodes holds the count of a single walk, so it is multiplied by the iterations before kIsRate
  // divides by the total time.
  state.counters["nodes_per_s"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PerftStartDepth5(benchmark::State& state) {
  RunPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5);
}
void BM_PerftKiwipeteDepth4(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4);
}

BENCHMARK(BM_PerftStartDepth5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerftKiwipeteDepth4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
