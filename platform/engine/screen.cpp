/*
 * Holds one process-wide record of the screen's size, density, safe area and orientation. Each
 * setter raises a version number, even when the value stays the same, so callers can detect
 * changes by comparing it.
 */
#include "platform/engine/screen.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
  int width = 1080;
  int height = 1920;
  float dpi = 440;
  bool customSafeArea = false;
  Rect safeArea{0, 0, 1080, 1920};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int version = 0;
};

State& S() {
  static State s;
  return s;
}

bool Fits(Rect r, int w, int h) { return r.x >= 0 && r.y >= 0 && r.xMax() <= w && r.yMax() <= h; }

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() { return S().safeArea; }
ScreenOrientation Screen::orientation() { return S().orientation; }
int Screen::version() { return S().version; }

void Screen::SetSize(int width, int height) {
  auto& s = S();
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  // A custom safe area survives a resize only if it still fits: one 1080 wide is replaced by the
  // full screen when the width drops to 720.
  if (!s.customSafeArea || !Fits(s.safeArea, s.width, s.height)) {
    s.customSafeArea = false;
    s.safeArea = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
  }
  ++s.version;
}

void Screen::SetDpi(float dpi) {
  S().dpi = dpi;
  ++S().version;
}

void Screen::SetSafeArea(Rect area) {
  S().safeArea = area;
  S().customSafeArea = true;
  ++S().version;
}

void Screen::SetOrientation(ScreenOrientation o) {
  S().orientation = o;
  ++S().version;
}

void Screen::Reset() {
  // The version carries on through a reset, since restarting at 0 could repeat a number a caller
  // has already seen.
  int v = S().version;
  S() = State{};
  S().version = v + 1;
}

}  // namespace engine
