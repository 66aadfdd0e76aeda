// Heap use of listing moves: operator new is counted, and findStrictLegalMoves over the suite
// must not reach it once the move pools are warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/chess_positions.h"
#include "chess/cg_alpha_beta_engine.h"
#include "tests/chess/position_reader.h"

namespace {
// Counts heap allocations by replacing the global operator new for the whole program, then reports
// how many happen per move listing and per engine step. Each benchmark runs its work once before
// the timed loop, so that first-use growth is not counted. Inside the loop it reads this counter
// before and after the measured work and adds up the differences.
std::atomic<long long> gAllocations{0};
}

// These replace the global allocation functions, so malloc/free pair up by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // asks for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwarding to the single-object form counts an array allocation once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++gAllocations;
  const std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded up:
  // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Memory from aligned_alloc is released with plain free, so the aligned forms need no separate
// path.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_StrictMovesHeapAllocations(benchmark::State& state) {
  std::vector<cgBoard> boards;
  for (const char* fen : ChessBenchPositions()) boards.push_back(chess_test::FromFen(fen));
  for (auto& b : boards) benchmark::DoNotOptimize(b.findStrictLegalMoves(b.whiteTurnToMove()));  // warm the pools
  long long allocations = 0;
  long long calls = 0;
  for (auto _ : state) {
    const long long before = gAllocations.load();
    for (auto& b : boards) {
      cgMoveList list = b.findStrictLegalMoves(b.whiteTurnToMove());
      benchmark::DoNotOptimize(list.data());
      ++calls;
    }
    allocations += gAllocations.load() - before;
  }
  state.counters["heap_allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(calls);
  state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}

void BM_EngineStepHeapAllocations(benchmark::State& state) {
  cgBoard board = chess_test::FromFen(ChessBenchPositions()[1]);
  cgAlphaBetaEngine e;
  e.SearchDepthWeak = e.SearchDepthStrong = 3;
  e._board = &board;
  e.MoveAsWhite = board.whiteTurnToMove();
  e.SetMoves();
  e.BeginAnalysis();
  e.AnalyzeNextRootMove();  // warm the pools
  long long allocations = 0;
  long long steps = 0;
  for (auto _ : state) {
    // Starting the analysis anew makes every iteration measure the first root move again. The
    // counter is read after this call, so whatever it allocates stays out of the result.
    e.BeginAnalysis();
    const long long before = gAllocations.load();
    e.AnalyzeNextRootMove();
    allocations += gAllocations.load() - before;
    ++steps;
  }
  state.counters["heap_allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}

BENCHMARK(BM_StrictMovesHeapAllocations);
BENCHMARK(BM_EngineStepHeapAllocations)->Unit(benchmark::kMillisecond);

}  // namespace
