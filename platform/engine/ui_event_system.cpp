/*
 * Turns touches or the mouse into widget events, keeping one PointerEventData per finger and one
 * for the mouse between frames. Process() brings the layout up to date, then takes each pointer
 * through raycast, press, drag or release, and hover, in that order. Press() records which objects
 * own the press and the drag; Drag() and Release() act on those records, not on what is under the
 * pointer by then. The selected object is shared by all pointers.
 */
#include "platform/engine/ui_event_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"

namespace engine {
namespace {

constexpr int kMouse = -1;

GameObject* Top(Vector2 pos) {
  auto hits = ui::RaycastAll(pos);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

std::vector<Touch> DirectTouches() {
  std::vector<Touch> out;
  for (auto& t : Input::touches())
    if (t.type == TouchType::Direct) out.push_back(t);
  return out;
}

bool Contains(GameObject* ancestor, GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    if (g == ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() {
  if (!Engine::CurrentOrNull()) return nullptr;
  // Asked by every event system every frame: the instance list spares a walk over all components.
  for (EventSystem* es : all())
    if (es->isActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::Update() {
  // With several event systems enabled, only the current one routes, so a press is not delivered
  // twice.
  if (current() == this) Process();
}

// Held widgets still get their pointer-up and end-drag, but no click, so none stays pressed while
// routing is off.
void EventSystem::OnDisable() { ReleaseAll(); }

PointerEventData& EventSystem::Pointer(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    // Inserting into a std::map leaves references to its other entries valid, so a
    // PointerEventData& survives a new pointer being added.
    it = pointers_.emplace(id, PointerEventData{}).first;
    it->second.pointerId = id;
  }
  return it->second;
}

void EventSystem::Process() {
  // The raycasts below test rectangles, so these must match the current screen and layout first.
  Canvas::ForceUpdateCanvases();
  auto touches = DirectTouches();
  if (!touches.empty()) {
    for (auto& t : touches) {
      bool pressed = t.phase == TouchPhase::Began;
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(Pointer(t.fingerId), t.position, pressed, released);
      // A finger's state ends with its touch; a later touch with the same id starts from fresh
      // data.
      if (released) pointers_.erase(t.fingerId);
    }
    return;
  }
  Vector3 m = Input::mousePosition();
  PointerEventData& mouse = Pointer(kMouse);
  ProcessPointer(mouse, {m.x, m.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  Scroll(mouse);
}

// The wheel goes to the nearest scroll handler above what the pointer is over.
void EventSystem::Scroll(PointerEventData& e) {
  e.scrollDelta = Input::mouseScrollDelta();
  if (e.scrollDelta == Vector2::zero()) return;
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(e); });
}

// Press runs before release, so a tap that begins and ends within one frame still clicks. Drag is
// skipped on the release frame: movement that first shows up there does not start a drag.
void EventSystem::ProcessPointer(PointerEventData& e, Vector2 pos, bool pressed, bool released) {
  e.delta = pos - e.position;
  e.position = pos;
  auto hits = ui::RaycastAll(pos);
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();
  if (pressed) Press(e, over);
  if (!released) Drag(e);
  if (released) Release(e, over);
  // A lifted finger hovers nothing; the mouse keeps hovering.
  EnterExit(e, released && e.pointerId != kMouse ? nullptr : over);
}

void EventSystem::Press(PointerEventData& e, GameObject* over) {
  e.eligibleForClick = true;
  // The jump from the pointer's last known position to the press is not movement, so handlers see
  // zero here.
  e.delta = Vector2::zero();
  e.dragging = false;
  // Set before OnInitializePotentialDrag is called below, so a handler may switch it off; the drag
  // then begins without any travel.
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  EnterExit(e, over);
  // Pressing anything but the selected widget drops the selection before pointer-down is sent; the
  // new one is selected afterwards.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
  GameObject* took = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // A widget that handles clicks but not pointer-down must still be recorded, or Release() would
  // have no press to click.
  if (!took) took = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  e.pointerPress = took;
  e.rawPointerPress = over;
  e.clickCount = 1;
  if (GameObject* sel = ExecuteEvents::GetEventHandler<ISelectHandler>(over)) SetSelectedGameObject(sel);
  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* d = e.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, [&](auto& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(PointerEventData& e) {
  GameObject* d = e.pointerDrag.get();
  if (!d) return;
  if (!e.dragging) {
    // Squared lengths avoid a square root. At a threshold of 10, moving (6, 8) gives 100 and
    // starts the drag; (6, 7) gives 85 and does not.
    float moved = (e.pressPosition - e.position).sqrMagnitude();
    float t = static_cast<float>(dragThreshold_);
    if (e.useDragThreshold && moved < t * t) return;
    ExecuteEvents::Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
  }
  // When a list drags and a row took the press, the row gets its pointer-up and loses the click.
  // An object that took both keeps its press.
  if (GameObject* p = e.pointerPress.get(); p && p != d) {
    ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e, GameObject* over) {
  if (GameObject* p = e.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares click handlers, not the graphics hit: pressing a button's label and releasing on
    // its background still clicks.
    if (e.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == p)
      ExecuteEvents::Execute<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
  e.dragging = false;
}

// Enter goes to the new object and its ancestors up to the first one shared with the old, exit
// to the old ones that are left.
void EventSystem::EnterExit(PointerEventData& e, GameObject* over) {
  // Moving from A to B inside one panel exits A and enters B; the panel gets neither. With nothing
  // under the pointer, the old object and all its ancestors get the exit.
  GameObject* old = e.pointerEnter.get();
  if (old == over) return;
  for (GameObject* g = old; g; g = g->parentObject()) {
    if (over && Contains(g, over)) break;
    ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  e.pointerEnter = over;
  for (GameObject* g = over; g; g = g->parentObject()) {
    if (old && Contains(g, old)) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

void EventSystem::ReleaseAll() {
  // A plain reference, not a structured binding: clang before 16 cannot capture those in a lambda.
  for (auto& entry : pointers_) {
    PointerEventData& e = entry.second;
    if (GameObject* p = e.pointerPress.get())
      ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (GameObject* d = e.pointerDrag.get(); d && e.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.get();
  if (old == go) return;
  // Stored before the handlers run, so OnDeselect already sees the new selection, and selecting
  // the same object again from a handler returns at once.
  selected_ = go;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const {
  // Replaces what the vector held; only the position is read from the event data.
  results = ui::RaycastAll(e.position);
}

bool EventSystem::IsPointerOverGameObject() const {
  // Raycasts afresh instead of using stored pointer state, so the answer does not depend on
  // whether Process() has run this frame.
  auto touches = DirectTouches();
  if (!touches.empty()) return Top(touches.front().position) != nullptr;
  Vector3 m = Input::mousePosition();
  return Top({m.x, m.y}) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  if (pointerId == kMouse) {
    Vector3 m = Input::mousePosition();
    return Top({m.x, m.y}) != nullptr;
  }
  for (auto& t : DirectTouches())
    if (t.fingerId == pointerId) return Top(t.position) != nullptr;
  return false;
}

}  // namespace engine
