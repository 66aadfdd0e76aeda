#include "play/observation_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

void ObservationCamera::Update() {
  if (!use) return;
  if (!OnObject && !Mode2D && !StopCamera) FollowTouches();
  // The fixed views (2D, the presets) show the board from other angles at the zoom the player
  // left, so the bound holds for them too.
  KeepBoardInView();
}

void ObservationCamera::FollowTouches() {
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
  if (touches >= 2)
    Pinch();
  else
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

float ObservationCamera::ClosestDistance(Vector3 angles, float fieldOfView, float aspect, float halfSize,
                                         float height) {
  constexpr float kDegree = std::numbers::pi_v<float> / 180;
  // The outer squares keep a margin from the screen's edge, where a finger can still land on them.
  constexpr float kInside = 0.95f;
  float tanHigh = std::tan(fieldOfView * 0.5f * kDegree) * kInside, tanWide = tanHigh * aspect;
  float sinPitch = std::sin(angles.x * kDegree), cosPitch = std::cos(angles.x * kDegree);
  float sinYaw = std::sin(angles.y * kDegree), cosYaw = std::cos(angles.y * kDegree);
  float closest = 0;
  for (float x : {-halfSize, halfSize}) {
    for (float z : {-halfSize, halfSize}) {
      // The corner seen from the pivot's yaw: `right` and `depth` across and along the level view.
      float right = cosYaw * x - sinYaw * z, depth = sinYaw * x + cosYaw * z;
      for (float h : {0.0f, height}) {
        // Off the view's axis by (right, up), and `ahead` nearer than the board's centre.
        float up = h * cosPitch + depth * sinPitch, ahead = depth * cosPitch - h * sinPitch;
        closest = std::max({closest, std::abs(right) / tanWide - ahead, std::abs(up) / tanHigh - ahead});
      }
    }
  }
  return closest;
}

// The camera looks at the pivot along its own z axis, so moving it along that axis changes
// its distance from the board's centre one for one.
void ObservationCamera::KeepBoardInView() {
  if (!camera) return;
  auto* lens = camera->GetComponent<engine::Camera>();
  if (!lens || lens->orthographic()) return;
  engine::Transform* cam = camera->transform();
  // Signed, so a camera pushed past the board's centre comes back to the near side.
  float distance = Vector3::Dot(transform()->position() - cam->position(), cam->forward());
  Vector3 angles = transform()->localEulerAngles();
  auto closest = [&](Vector3 a) {
    return ClosestDistance(a, lens->fieldOfView(), lens->aspect(), boardHalfSize, touchHeight);
  };
  // Turning the board brings its corners nearer the screen's sides, so the near bound follows the
  // yaw and the camera backs off as it turns; the far bound does not, so turning never pulls it in.
  float nearest = closest(angles);
  float farthest = std::max(nearest, maxZoomOut * closest({angles.x, 0, 0}));
  float wanted = std::clamp(distance, nearest, farthest);
  if (wanted == distance) return;
  Vector3 p = cam->localPosition();
  p.z += distance - wanted;
  cam->SetLocalPosition(p);
}
