// Ray queries against the colliders of every loaded scene.
#pragma once

#include <limits>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/ray.h"

namespace engine {

class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Transform* transform() const;
  GameObject* gameObject() const;
};

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest hit of colliders whose object's layer is in layerMask. Triggers are hit too,
  // unless told to ignore them.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = LayerMask::DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = LayerMask::DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace engine
