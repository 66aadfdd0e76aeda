// A camera: looks along its object's forward axis (+z), up along its up axis, and maps the
// world to its viewport (a part of the screen, in 0..1 screen units). Cameras draw in order of
// depth, lowest first; each draws only the layers in its culling mask.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/math.h"
#include "platform/engine/ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Cloneable<Camera>, public InstanceList<Camera> {
 public:
  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, lowest depth first (ties: creation order).
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float deg) { fieldOfView_ = mathf::Clamp(deg, 1e-5f, 179.0f); }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthographicSize_; }  // half the view's height
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  // Normalised viewport rectangle; pixelRect is it in screen pixels.
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen point: pixels (x, y) and z the distance in front of the camera along its forward axis.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

 private:
  Vector3 ToCameraSpace(Vector3 world) const;
  Vector3 FromCameraSpace(Vector3 local) const;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  float depth_ = 0;
  int cullingMask_ = LayerMask::Everything;
  Rect rect_{0, 0, 1, 1};
};

}  // namespace engine
