/*
 * Walks each root canvas's object tree depth first to collect graphics as draw items, then reads
 * that list from its end to answer hit tests. The walk hands the sorting canvas and the clip
 * rectangle down by value, so one branch cannot change them for its siblings, while a single depth
 * counter runs on through all the roots. Widget tints are attached after the walk, and the list is
 * then sorted by sorting order. RaycastAll builds a new list on each call, so hits follow the same
 * order as drawing.
 */
#include "platform/engine/ui_draw_list.h"

#include <algorithm>
#include <map>

#include "platform/engine/engine.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

namespace engine::ui {
namespace {

// Rectangles that do not meet give a zero-sized result, not nullopt, because nullopt means
// unclipped. For x ranges 0 to 100 and 150 to 200, x0 is 150, x1 is 100, and the width becomes
// max(0, -50) = 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
  if (!a) return b;
  float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

struct Walker {
  std::vector<UIDrawItem> items;
  int depth = 0;

  void Visit(GameObject* go, const Canvas* sorting, std::optional<Rect> clip) {
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>()) {
      // Returning here drops the whole subtree, nested canvases included, because the children are
      // visited further down.
      if (!c->enabled()) return;
      sorting = c->sortingCanvas();
    }
    auto* mask = go->GetComponent<RectMask2D>();
    bool hideOwn = false;
    if (auto* m = dynamic_cast<Mask*>(mask); m && m->enabled()) hideOwn = !m->showMaskGraphic();
    for (auto* g : go->GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      // A graphic hidden by its mask is still listed, only marked not visible, so that RaycastAll
      // can hit it.
      items.push_back({g, sorting, sorting ? sorting->sortingOrder() : 0, depth++, clip, !hideOwn});
    }
    // The clip narrows only after the object's own graphics are stored, so a mask cuts its
    // children but not itself.
    if (mask && mask->enabled())
      if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) clip = Intersect(clip, rt->screenRect());
    for (GameObject* child : go->children()) Visit(child, sorting, clip);
  }
};

// Only the canvas that g->canvas() finds is asked for a raycaster, so a nested canvas needs its
// own even when the root has one.
bool Raycastable(const UIDrawItem& item) {
  Graphic* g = item.graphic;
  if (!g->raycastTarget()) return false;
  const Canvas* own = g->canvas();
  auto* ray = own ? own->GetComponent<GraphicRaycaster>() : nullptr;
  if (!ray || !ray->enabled()) return false;
  return CanvasGroup::EffectiveBlocksRaycasts(g->gameObject());
}

}  // namespace

std::vector<UIDrawItem> DrawList() {
  Walker w;
  for (Canvas* root : Canvas::RootCanvasesInOrder()) w.Visit(root->gameObject(), root, std::nullopt);
  if (Engine::CurrentOrNull()) {
    std::map<const Graphic*, Color> tints;
    for (Selectable* s : InstanceList<Selectable>::all())
      if (s->targetGraphic() && s->isActiveAndEnabled()) tints[s->targetGraphic()] = s->currentTint();
    for (auto& item : w.items)
      if (auto it = tints.find(item.graphic); it != tints.end()) item.tint = it->second;
  }
  // The sort must be stable, since equal orders have to keep the walk's order. Orders 0, 5, 0 at
  // depths 0, 1, 2 come out as depths 0, 2, 1.
  std::stable_sort(w.items.begin(), w.items.end(),
                   [](const UIDrawItem& a, const UIDrawItem& b) { return a.sortingOrder < b.sortingOrder; });
  return w.items;
}

std::vector<RaycastResult> RaycastAll(Vector2 screen) {
  std::vector<RaycastResult> out;
  auto items = DrawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!Raycastable(*it)) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    if (!it->graphic->Raycast(screen)) continue;
    RaycastResult r;
    r.gameObject = it->graphic->gameObject();
    r.graphic = it->graphic;
    r.screenPosition = screen;
    r.sortingOrder = it->sortingOrder;
    r.depth = it->depth;
    out.push_back(r);
  }
  return out;
}

}  // namespace engine::ui
