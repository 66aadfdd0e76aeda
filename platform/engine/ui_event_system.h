// Routes the pointer to widgets, once per frame in its Update: presses, releases, clicks
// (release over the object that took the press), drags past a small threshold (which cancel
// the press, so scrolling a list does not click its rows) and hover. Touches are used when any
// finger is down, else the mouse. The first enabled event system is the current one; a scene
// with widgets needs one.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/ui_pointer_events.h"

namespace engine {

class EventSystem : public Cloneable<EventSystem>, public InstanceList<EventSystem> {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&) : EventSystem() {}

  static EventSystem* current();

  // Pixels a pointer must travel before a press becomes a drag.
  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int px) { dragThreshold_ = px; }

  // Whether a raycast-target widget lies under the pointer now: the mouse (-1) or a finger.
  // Without an id: the mouse, or the first finger while one is down.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
  void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (input fields take the keyboard).
  void SetSelectedGameObject(GameObject* go);

  // One routing pass; Update calls it. Public so a host without a frame loop can drive it.
  void Process();

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  PointerEventData& Pointer(int id);
  void ProcessPointer(PointerEventData& e, Vector2 pos, bool pressed, bool released);
  void Press(PointerEventData& e, GameObject* over);
  void Scroll(PointerEventData& e);
  void Release(PointerEventData& e, GameObject* over);
  void Drag(PointerEventData& e);
  void EnterExit(PointerEventData& e, GameObject* over);
  void ReleaseAll();

  int dragThreshold_ = 10;
  Ref<GameObject> selected_;
  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
