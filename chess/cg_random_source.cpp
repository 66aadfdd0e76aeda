/*
 * Wraps a generator in a callable; copies of one source share its state through the shared
 * pointer, so they continue one sequence instead of each repeating it.
 */
#include "chess/cg_random_source.h"

#include <chrono>
#include <memory>
#include <random>

cgRandomSource cgSeededRandom(std::uint32_t seed) {
  auto gen = std::make_shared<std::mt19937>(seed);
  return [gen](int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(*gen);
  };
}

cgRandomSource cgClockSeededRandom() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return cgSeededRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}
