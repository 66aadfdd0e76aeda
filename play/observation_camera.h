// The touch-driven camera of the 3D board, on the camera pivot: a drag turns the pivot, a pinch
// moves the camera (its child) in and out. It holds still while any of the static locks is set:
// the settings panel is open, a fixed view (2D or a preset) is shown, or a piece is touched.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

class ObservationCamera : public engine::Cloneable<ObservationCamera> {
 public:
  static inline bool OnObject = false;
  static inline bool Mode2D = false;
  static inline bool StopCamera = false;

  engine::Ref<engine::GameObject> camera;
  bool isAutoRotate = false;
  float minCameraAngleX = 310;
  float maxCameraAngleX = 20;
  float swipeTurnSpeed = 30;
  float pinchZoomSpeed = 100;
  float autoRotateSpeed = 20;
  // The camera reacts only when set.
  bool use = false;

  engine::Vector3 baseMousePos;
  engine::Vector3 baseCameraPos;
  float basePinchDistance = 0;
  bool isMouseDown = false;
  bool isPinchStart = true;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(camera); }

 protected:
  void Update() override;

 private:
  void Pinch();
  void Drag();
};
