/*
 * Replays the UI draw list in plain arithmetic to tell what ends up at a point of the screen.
 * FillUnder, CoveredFraction and WorldSeenAt walk Items() in draw order, keep what passes Fills
 * and Covers, and fold the Drawn colour or alpha into a running value. One point is sampled, so
 * partial cover away from a graphic's centre does not show.
 */
#include "tests/support/drawn_colours.h"

#include <cmath>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_graphic.h"

namespace test_support {

namespace {

using engine::Color;

// The canvases are updated first, so a query needs no frame stepped before it.
std::vector<engine::UIDrawItem> Items() {
  engine::Canvas::ForceUpdateCanvases();
  return engine::ui::DrawList();
}

Color Drawn(const engine::UIDrawItem& item) { return item.graphic->drawColor() * item.tint; }

// Texts and glyph pictures draw only their strokes; everything else fills its rectangle.
bool Fills(const engine::UIDrawItem& item) {
  if (!item.visible || dynamic_cast<const engine::Text*>(item.graphic)) return false;
  auto* image = dynamic_cast<const engine::Image*>(item.graphic);
  return !image || !image->sprite() || !image->sprite()->glyph();
}

bool Covers(const engine::UIDrawItem& item, engine::Vector2 point) {
  engine::RectTransform* rt = item.graphic->rectTransform();
  if (!rt || !rt->ContainsScreenPoint(point)) return false;
  return !item.clip || item.clip->Contains(point);
}

engine::Vector2 CentreOf(const engine::Graphic& g) { return g.rectTransform()->screenRect().center(); }

double Linear(float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

}  // namespace

Color Over(Color top, Color under) {
  float a = top.a;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

Color DrawnColour(const engine::Graphic& g) {
  for (const auto& item : Items())
    if (item.graphic == &g) return Drawn(item);
  // A graphic missing from the list has no item tint to apply, so its own colour is the answer.
  return g.drawColor();
}

Color FillUnder(const engine::Graphic& g) {
  engine::Vector2 point = CentreOf(g);
  Color colour = Color::black();
  for (const auto& item : Items()) {
    if (Fills(item) && Covers(item, point)) colour = Over(Drawn(item), colour);
    // Breaking after the blend keeps g's own fill in the result.
    if (item.graphic == &g) break;
  }
  return colour;
}

float CoveredFraction(const engine::Graphic& g) {
  engine::Vector2 point = CentreOf(g);
  bool after = false;
  float seen = 1;
  for (const auto& item : Items()) {
    if (after && Fills(item) && Covers(item, point)) seen *= 1 - Drawn(item).a;
    // Set after the test above, so g does not count as covering itself. Two later fills of alpha
    // 0.5 leave 0.25 seen, giving 0.75.
    if (item.graphic == &g) after = true;
  }
  return 1 - seen;
}

float WorldSeenAt(engine::Vector2 point) {
  float seen = 1;
  for (const auto& item : Items())
    if (Fills(item) && Covers(item, point)) seen *= 1 - Drawn(item).a;
  return seen;
}

double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  // Makes the argument order irrelevant: black and white give 1.05 / 0.05 = 21 either way.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

}  // namespace test_support
