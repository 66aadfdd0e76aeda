/*
 * Draws all numbers from one shared generator, created on first use and guarded by its mutex. The
 * float Range takes no lock itself because value() does, and locking this mutex twice on one
 * thread is not allowed.
 */
#include "platform/engine/random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct Source {
  std::mutex mutex;
  std::mt19937 gen{static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};

Source& TheSource() {
  static Source source;
  return source;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  Source& s = TheSource();
  std::lock_guard lock(s.mutex);
  s.gen.seed(seed);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  Source& s = TheSource();
  std::lock_guard lock(s.mutex);
  // The distribution includes both ends, hence the - 1; Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(s.gen);
}

float Random::Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(max > min)) return min;
  return min + (max - min) * value();
}

float Random::value() {
  Source& s = TheSource();
  std::lock_guard lock(s.mutex);
  // generate_canonical may round up to 1 in float; draw 24 bits instead so 1 never comes out.
  return static_cast<float>(s.gen() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
