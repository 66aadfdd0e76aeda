#pragma once

// Opponent of a recorded game: a person, or the computer at its level.
enum class PlayerType : int {
  Player = -1,
  Cpu1 = 1,
  Cpu2 = 2,
  Cpu3 = 3,
  Cpu4 = 4,
  Cpu5 = 5,
  Cpu6 = 6,
  Cpu7 = 7,
  Cpu8 = 8,
  Cpu9 = 9,
  Cpu10 = 10,
};
