/*
 * Works out the scale, drawing order and group settings of UI. A nested canvas takes its scale
 * from the root canvas, which asks an enabled CanvasScaler on its object or else uses its own
 * factor; size() divides the screen by that scale. CanvasGroup settings are combined afresh on
 * each query by walking up from the object.
 */
#include "platform/engine/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {

Canvas* ParentCanvas(const Canvas* c) {
  // Starting at the parent object keeps a canvas from finding itself, which would make the loop in
  // rootCanvas endless.
  GameObject* p = c->gameObject() ? c->gameObject()->parentObject() : nullptr;
  return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

template <class Fn>
void ForGroups(const GameObject* go, Fn&& fn) {
  for (const GameObject* g = go; g; g = g->parentObject()) {
    bool stop = false;
    for (auto* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      fn(*cg);
      // A group that ignores its parents still counts itself, and the walk stops only after the
      // object's other enabled groups are applied.
      stop = stop || cg->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = ParentCanvas(c)) c = p;
  return const_cast<Canvas*>(c);
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  auto* scaler = GetComponent<CanvasScaler>();
  if (scaler && scaler->enabled())
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), Screen::dpi());
  return scaleFactor_ > 0 ? scaleFactor_ : 1;
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

const Canvas* Canvas::sortingCanvas() const {
  // A root ends the search even without overrideSorting, so ParentCanvas is not null inside the
  // loop.
  const Canvas* c = this;
  while (!c->overrideSorting() && !c->isRootCanvas()) c = ParentCanvas(c);
  return c;
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : all())
    if (IsAlive(c) && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Stable, so canvases with equal sorting order stay in the order of all().
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (RectTransform* rt : RectTransform::all())
    if (IsAlive(rt) && rt->gameObject()) rt->Layout();
}

float CanvasScaler::ScaleFor(float w, float h, float dpi) const {
  switch (mode_) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor_ > 0 ? scaleFactor_ : 1;
    case ScaleMode::ConstantPhysicalSize:
      return dpi > 0 ? dpi / 96.0f : 1;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  if (reference_.x <= 0 || reference_.y <= 0) return 1;
  float sx = w / reference_.x, sy = h / reference_.y;
  switch (match_) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms lets opposite ratios cancel: reference 1080 x 1920 on a 2160 x 960 screen
  // gives 2 and 0.5, and match 0.5 yields scale 1, where a plain average would give 1.25.
  float logScale = mathf::LerpUnclamped(std::log2(sx), std::log2(sy), matchWidthOrHeight_);
  return std::pow(2.0f, logScale);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  // Alphas multiply: 0.5 on the object and 0.5 on its parent give 0.25, and no group gives 1.
  ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable(); });
  return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
  bool on = true;
  ForGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
  return on;
}

}  // namespace engine
