#include "play/observation_camera.h"

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

void ObservationCamera::Update() {
  if (!use || OnObject || Mode2D || StopCamera) return;
  engine::Transform* pivot = transform();
  if (isAutoRotate) {
    Vector3 e = pivot->localEulerAngles();
    pivot->SetLocalEulerAngles({e.x, e.y - autoRotateSpeed * engine::Time::deltaTime(), 0});
  }
  int touches = Input::touchCount();
  if ((touches == 1 && !isMouseDown) || Input::GetMouseButtonDown(0)) {
    baseMousePos = Input::mousePosition();
    isMouseDown = true;
    isAutoRotate = false;
  }
  if (touches >= 2) {
    Pinch();
    return;
  }
  Drag();
}

void ObservationCamera::Pinch() {
  isMouseDown = false;
  isAutoRotate = false;
  engine::Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  auto ended = [](const engine::Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
  if (ended(a) || ended(b)) {
    isPinchStart = true;
    return;
  }
  if (a.phase != TouchPhase::Moved && b.phase != TouchPhase::Moved) return;
  if (!camera) return;
  float distance = engine::Vector2::Distance(a.position, b.position);
  engine::Transform* cam = camera->transform();
  if (isPinchStart) {
    isPinchStart = false;
    basePinchDistance = distance;
    baseCameraPos = cam->localPosition();
  }
  Vector3 p = cam->localPosition();
  p.z = baseCameraPos.z + (basePinchDistance - distance) * pinchZoomSpeed * -0.05f;
  cam->SetLocalPosition(p);
}

void ObservationCamera::Drag() {
  if (Input::GetMouseButtonUp(0)) {
    isMouseDown = false;
    return;
  }
  if (!isMouseDown) return;
  Vector3 pointer = Input::mousePosition();
  Vector3 delta{pointer.x - baseMousePos.x, pointer.y - baseMousePos.y, 0};
  engine::Transform* pivot = transform();
  Vector3 e = pivot->localEulerAngles();
  float pitch = e.x + swipeTurnSpeed * delta.y * -0.01f;
  bool low = pitch >= -10 && pitch <= maxCameraAngleX;
  bool high = pitch >= minCameraAngleX && pitch <= 370;
  if (!low && !high) pitch = e.x;
  pivot->SetLocalEulerAngles({pitch, e.y + swipeTurnSpeed * delta.x * 0.01f, 0});
  baseMousePos = pointer;
}
