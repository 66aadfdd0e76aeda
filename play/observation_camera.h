// The touch-driven camera of the 3D board, on the camera pivot: a drag turns the pivot, a pinch
// moves the camera (its child) in and out. It takes no touches while any of the static locks is
// set: the settings panel is open, a fixed view (2D or a preset) is shown, or a piece is touched.
// The zoom is bounded so that every square stays in view and large enough to touch: never
// closer than where the board's outer squares fit the view, never farther than maxZoomOut
// times the closest square-on framing.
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
  // Half the distance between the centres of the board's outer squares; the board lies level,
  // centred under the pivot.
  float boardHalfSize = 3.5f * 0.4445f;
  // How high above the board a touch finds what stands on a square (a piece's body).
  float touchHeight = 0.14f;
  // How far the camera may back off from its closest square-on framing, as a factor: the far
  // squares stay about a fingertip wide on a phone.
  float maxZoomOut = 1.6f;

  engine::Vector3 baseMousePos;
  engine::Vector3 baseCameraPos;
  float basePinchDistance = 0;
  bool isMouseDown = false;
  bool isPinchStart = true;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(camera); }

  // The closest distance from the board's centre at which a camera with these pivot angles
  // (pitch, yaw), vertical field of view (degrees) and aspect sees the centres of the corner
  // squares, at board level and at `height` above it.
  static float ClosestDistance(engine::Vector3 angles, float fieldOfView, float aspect, float halfSize,
                               float height);

 protected:
  void Update() override;

 private:
  void FollowTouches();
  void Pinch();
  void Drag();
  void KeepBoardInView();
};
