/*
 * Gives UI graphics their shared geometry, colour and hit test. BuildMesh takes the vertices from
 * PopulateMesh and passes them through each enabled mesh effect in turn, so a later effect works
 * on an earlier one's output. Vertices carry the plain colour; fading by canvas groups comes in
 * only through drawColor.
 */
#include "platform/engine/ui_graphic.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"

namespace engine {

// Clamps before rounding, so 1.2 gives 255 instead of wrapping, and 0.5 gives 127.5, rounded to
// 128.
Color32 Color32::From(Color c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
  Color c = color_;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject()) * canvasAlpha_;
  return c;
}

bool Graphic::Raycast(Vector2 screen) const {
  RectTransform* rt = rectTransform();
  if (!rt || !rt->ContainsScreenPoint(screen)) return false;
  // Starts at the parent, so a mask on the graphic's own object does not limit its hits.
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
    auto* mask = g->GetComponent<RectMask2D>();
    auto* mrt = dynamic_cast<RectTransform*>(g->transform());
    if (mask && mask->enabled() && mrt && !mrt->ContainsScreenPoint(screen)) return false;
  }
  return true;
}

void Graphic::PopulateMesh(std::vector<UIVertex>& verts) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  Color32 c = Color32::From(color_);
  UIVertex bl{{r.xMin(), r.yMin(), 0}, c, {0, 0}}, tl{{r.xMin(), r.yMax(), 0}, c, {0, 1}},
      tr{{r.xMax(), r.yMax(), 0}, c, {1, 1}}, br{{r.xMax(), r.yMin(), 0}, c, {1, 0}};
  // Two clockwise triangles that share the diagonal from bottom left to top right. Assigning
  // discards anything already in verts.
  verts = {bl, tl, tr, tr, br, bl};
}

std::vector<UIVertex> Graphic::BuildMesh() const {
  std::vector<UIVertex> verts;
  PopulateMesh(verts);
  for (auto* fx : GetComponents<BaseMeshEffect>())
    if (fx->enabled()) fx->ModifyMesh(verts);
  return verts;
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite_) return;
  Rect r = sprite_->rect();
  Rect pr = rt->rect();
  // Keep the anchors: the size delta is what the anchors' span does not already give.
  Vector2 anchorSize{pr.width - rt->sizeDelta().x, pr.height - rt->sizeDelta().y};
  // If the anchors span 200 and the size delta is 20, the width is 220; a sprite 100 wide then
  // needs a delta of 100 - 200 = -100.
  rt->SetSizeDelta({r.width - anchorSize.x, r.height - anchorSize.y});
}

Text::Text() { SetColor(Color::FromBytes(50, 50, 50)); }

}  // namespace engine
