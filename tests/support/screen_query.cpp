/*
 * Answers where things show on the screen and what they say, for scripted taps and checks. Widgets
 * are located by layout and scene objects by camera projection, with nullopt or null for anything
 * that cannot be found.
 */
#include "tests/support/screen_query.h"

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_graphic.h"

namespace test_support {

using engine::Vector2;

std::optional<Vector2> WidgetCentre(const engine::GameObject* go) {
  auto* rt = engine::IsAlive(go) ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
  if (!rt) return std::nullopt;
  // A widget made or moved this frame has not been laid out yet.
  engine::Canvas::ForceUpdateCanvases();
  return rt->screenRect().center();
}

std::optional<Vector2> ScreenPointOf(const engine::GameObject* go, const engine::Camera* cam) {
  if (!engine::IsAlive(go)) return std::nullopt;
  // Widgets return here, so cam matters only to scene objects.
  if (auto centre = WidgetCentre(go)) return centre;
  if (!cam) cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  engine::Vector3 world = go->transform()->position();
  // The collider's centre is preferred because an object's position may lie at its foot or edge,
  // where a tap could miss.
  if (auto* box = go->GetComponent<engine::BoxCollider>()) world = box->bounds().center;
  engine::Vector3 s = cam->WorldToScreenPoint(world);
  if (s.z < 0) return std::nullopt;
  return Vector2{s.x, s.y};
}

std::optional<std::string> TextOf(const engine::GameObject* go) {
  if (!engine::IsAlive(go)) return std::nullopt;
  auto* t = go->GetComponentInChildren<engine::Text>(true);
  if (!t) return std::nullopt;
  return t->text();
}

engine::GameObject* UIObjectAt(Vector2 screen) {
  // Pending layout is settled first, or the raycast would test old rectangles.
  engine::Canvas::ForceUpdateCanvases();
  auto hits = engine::ui::RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

}  // namespace test_support
