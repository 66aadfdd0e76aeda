// The screen the game draws on: size in pixels, density, the safe area (the part not covered
// by notches or system bars) and orientation. The host sets these (window resize, tests);
// game code reads them. Origin bottom-left, y up, as for input.
#pragma once

#include "platform/engine/math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Whole screen unless the host set a smaller one.
  static Rect safeArea();
  static ScreenOrientation orientation();
  // Grows each time any value changes, so layouts can tell when to recompute.
  static int version();

  // A new size keeps a custom safe area only if it still fits; otherwise the safe area becomes
  // the whole screen.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(Rect area);
  static void SetOrientation(ScreenOrientation o);
  // Back to 1080 x 1920 portrait, 440 dpi, no safe-area inset (tests).
  static void Reset();
};

}  // namespace engine
