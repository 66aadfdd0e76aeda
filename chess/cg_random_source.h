// Where the engines' random picks come from: the random engine's moves and the choice among
// matching opening-book moves. The game seeds a generator from the clock; tests inject their own.
#pragma once

#include <cstdint>
#include <functional>

// Returns an index in [0, count); count is at least 1.
using cgRandomSource = std::function<int(int count)>;

// A uniform source on its own generator, seeded from the system clock.
cgRandomSource cgClockSeededRandom();
// A uniform source on its own generator with a fixed seed.
cgRandomSource cgSeededRandom(std::uint32_t seed);
