// Which platform the game runs on, for code that branches by platform: 0 here.
#pragma once

class PlatformNow {
 public:
  static inline int Current = 0;
};
