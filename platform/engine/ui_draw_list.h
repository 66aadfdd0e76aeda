// The UI in draw order, and what lies under a screen point. Canvases draw by sorting order;
// within one, parents before children and siblings in order, so later ones are on top.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ui_pointer_events.h"

namespace engine {

class Canvas;
class Graphic;

struct UIDrawItem {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // the canvas it sorts in
  int sortingOrder = 0;
  int depth = 0;
  // Screen rectangle the graphic is clipped to by masks above it; none when unclipped.
  std::optional<Rect> clip;
  // False for a mask's own graphic when the mask hides it; it still takes hits.
  bool visible = true;
  // State tint of the widget that targets this graphic (white when none): multiply it with the
  // graphic's drawColor().
  Color tint = Color::white();
};

namespace ui {

// Every enabled graphic on an active object under an enabled root canvas, bottom first.
std::vector<UIDrawItem> DrawList();
// Raycast-target graphics under the point that may take pointer events (their canvas has a
// GraphicRaycaster, no canvas group lets the pointer through), top-most first.
std::vector<RaycastResult> RaycastAll(Vector2 screen);

}  // namespace ui
}  // namespace engine
