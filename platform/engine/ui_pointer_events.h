// Pointer events that the event system sends to widgets, and the handler interfaces a component
// implements to receive them. Events go to the top-most raycast-target graphic under the pointer
// and bubble up to the nearest object with a component that handles them.
#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Graphic* graphic = nullptr;
  Vector2 screenPosition;
  int sortingOrder = 0;
  int depth = 0;  // draw position within its canvas; higher is drawn later
  bool isValid() const { return gameObject.get() != nullptr; }
};

enum class InputButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, else the finger id
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel notches of this frame (Input::mouseScrollDelta)
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect() = 0;
};

namespace ExecuteEvents {

// The enabled components of go that implement H.
template <class H>
std::vector<H*> Handlers(GameObject* go) {
  std::vector<H*> out;
  if (!IsAlive(go) || !go->activeInHierarchy()) return out;
  for (Component* c : go->components())
    if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}

// Sends the event to every handler on go; true when there was one.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  auto hs = Handlers<H>(go);
  for (H* h : hs) fn(*h);
  return !hs.empty();
}

// go or its nearest ancestor that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    if (!Handlers<H>(g).empty()) return g;
  return nullptr;
}

// Sends to the nearest handler up the hierarchy; returns the object that took it, or null.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
