// The start-up manager's app-wide switches. The manager itself (the scene "Main") is not built
// yet; until it is, this holds the one switch the title screen sets.
#pragma once

class MainManager {
 public:
  // Rewarded videos are pre-loaded only while this is set (the knight's tour turns it on).
  static inline bool UseAdVideo = false;
};
