// Shapes that rays can hit. A collider lives in its object's transform (position, rotation and
// scale of the object and all its parents); only enabled colliders on active objects count.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/instance_list.h"
#include "platform/engine/math.h"
#include "platform/engine/ray.h"

namespace engine {

class Collider : public Component, public InstanceList<Collider> {
 public:
  // Where the ray first meets this shape, within maxDistance; world distance and normal.
  virtual bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;
  // World-space box around the shape.
  virtual Bounds bounds() const = 0;
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on) { isTrigger_ = on; }

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  bool isTrigger_ = false;
};

// A box given by its centre and size in the object's local space.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { size_ = s; }

  bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;
  Bounds bounds() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
