// The fixed suite of middlegame and endgame positions the engine benchmarks run over.
#pragma once

#include <vector>

// The searching depths of the three strongest levels, as the match controller sets them.
struct ChessBenchLevel {
  // The benchmarks copy weak and strong into the engine's SearchDepthWeak and SearchDepthStrong.
  int level, weak, strong;
};
// Callers pick a row by level minus 8, so the rows must stay in rising order without gaps: level 9
// gives index 1, with depths 4 and 3.
inline constexpr ChessBenchLevel kChessBenchLevels[] = {{8, 3, 3}, {9, 4, 3}, {10, 4, 4}};

// Callers rely on the order: the allocation benchmark takes index 1, and the instruction counts
// are named by index, so inserting an entry shifts what those refer to. The list is built on the
// first call and returned by reference to the same vector afterwards.
inline const std::vector<const char*>& ChessBenchPositions() {
  static const std::vector<const char*> fens = {
      // middlegames
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
      "rnbqkb1r/pp3ppp/4pn2/2pp4/3P4/2P1PN2/PP1N1PPP/R1BQKB1R w KQkq -",
      "r2q1rk1/ppp2ppp/2n1bn2/2b1p3/3pP3/3P1NPP/PPP1NPB1/R1BQ1RK1 b - -",
      "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - -",
      "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - -",
      "r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq -",
      "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - -",
      "r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - -",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -",
      "4r1k1/1p3ppp/p7/8/2Q5/8/PP3PPP/6K1 w - -",
      // endgames
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "8/8/4k3/3p4/3P4/4K3/8/8 w - -",
      "8/5pk1/6p1/8/8/6P1/5PK1/8 w - -",
      "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
      "8/8/8/4k3/8/8/2R5/4K3 w - -",
      "8/1k6/3r4/8/8/4R3/1K6/8 w - -",
      "r5k1/5ppp/8/8/8/8/5PPP/2R3K1 b - -",
      "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - -",
      "2k5/8/1K6/8/8/8/6Q1/8 w - -",
      "8/8/8/2b5/8/4N3/2k5/K7 w - -",
  };
  return fens;
}
