// Frame time of the current engine, as the game reads it. deltaTime is scaled by timeScale and
// capped by maximumDeltaTime; the unscaled values ignore the scale; realtimeSinceStartup comes
// from the engine's clock.
#pragma once

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static long long frameCount();
  static float timeScale();
  static void SetTimeScale(float s);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float s);
};

}  // namespace engine
