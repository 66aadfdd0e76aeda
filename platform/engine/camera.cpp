/*
 * Converts points between world, viewport (0..1) and screen pixels, and picks the usable cameras.
 * Both chains meet in viewport space: world goes through camera space to viewport and then pixels,
 * and the screen functions run the same steps backwards. Each conversion reads the transform, the
 * lens fields and the Screen size afresh, so nothing is cached. The z value stays the distance
 * along the forward axis throughout.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {

bool Usable(const Camera* c) { return IsAlive(c) && c->isActiveAndEnabled(); }

// World units from the view's centre to its top edge at distance 1: 60 degrees gives tan(30°),
// about 0.577.
float HalfHeightAtUnitDepth(const Camera& c) { return std::tan(c.fieldOfView() * 0.5f * mathf::Deg2Rad); }

}  // namespace

Camera* Camera::main() {
  for (Camera* c : all())
    if (Usable(c) && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : all())
    if (Usable(c)) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

// Rounds to the nearest pixel, halves upward: half of a 1081-pixel screen is 540.5, so 541.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // A viewport without height counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// Undoes position, then rotation, but not scale, so z stays in world units whatever the object's
// scale.
Vector3 Camera::ToCameraSpace(Vector3 world) const {
  return Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
}

Vector3 Camera::FromCameraSpace(Vector3 local) const {
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = ToCameraSpace(world);
  float halfH = orthographic_ ? orthographicSize_ : HalfHeightAtUnitDepth(*this) * c.z;
  float halfW = halfH * aspect();
  // At the camera's own depth a perspective view has no extent; the centre is returned instead of
  // dividing by zero.
  if (halfH == 0) return {0.5f, 0.5f, c.z};
  return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float halfH = orthographic_ ? orthographicSize_ : HalfHeightAtUnitDepth(*this) * v.z;
  float halfW = halfH * aspect();
  return FromCameraSpace({(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z});
}

// Perspective rays fan out from the camera's position, while orthographic ones all run parallel to
// forward. Both start on the near plane, and v.z is ignored.
Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 onNear = ViewportToWorldPoint({v.x, v.y, near_});
  if (orthographic_) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
