/*
 * Answers ray queries by filtering the registered colliders, testing the ray against each one
 * left, and sorting the hits by distance. Box tests run in the collider's local space, and their
 * distance and normal are brought back in world terms. Both Raycast forms go through RaycastAll,
 * so the filter and ordering are the same for them.
 */
#include "platform/engine/physics.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {
namespace {

// Box corners are tested in the object's local space, where the box is axis-aligned; the ray is
// carried there point by point, so rotation and uneven scale of any parent are honoured, and the
// ray parameter stays the world distance.
struct LocalRay {
  Vector3 origin, dir;
};

LocalRay ToLocal(const Transform& t, const Ray& r) {
  Vector3 o = t.InverseTransformPoint(r.origin);
  // The direction must stay unnormalised. On an object scaled by 2, a world step of 1 is 0.5
  // locally, so a face 3 local units away is met at 6, the world distance.
  Vector3 d = t.InverseTransformPoint(r.origin + r.direction) - o;
  return {o, d};
}

Vector3 FaceNormal(Vector3 localPoint, const Bounds& box) {
  Vector3 rel = localPoint - box.center;
  Vector3 e = box.extents;
  // Dividing by the extents makes the touched face read about 1 whatever the box's shape: with
  // extents (1, 4, 1), the point (1, 3, 0) gives 1, 0.75 and 0, so the x face wins although y is
  // larger.
  float ax = e.x > 0 ? std::fabs(rel.x / e.x) : 0, ay = e.y > 0 ? std::fabs(rel.y / e.y) : 0,
        az = e.z > 0 ? std::fabs(rel.z / e.z) : 0;
  if (ax >= ay && ax >= az) return {rel.x < 0 ? -1.0f : 1.0f, 0, 0};
  if (ay >= az) return {0, rel.y < 0 ? -1.0f : 1.0f, 0};
  return {0, 0, rel.z < 0 ? -1.0f : 1.0f};
}

// The face's two edge directions carried to the world give the world normal exactly, whatever
// the parents' rotation and scale.
Vector3 WorldNormal(const Transform& t, Vector3 p, Vector3 n) {
  // Picks an axis that lies in the face, so it is never parallel to n; the cross product with n
  // gives the second one.
  Vector3 a = std::fabs(n.x) > 0 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  Vector3 b = Vector3::Cross(n, a);
  Vector3 o = t.TransformPoint(p);
  // Subtracting the carried point o cancels the translation and leaves pure directions.
  Vector3 wn = Vector3::Cross(t.TransformPoint(p + a) - o, t.TransformPoint(p + b) - o).normalized();
  // A mirroring scale reverses the cross product, so the sign is checked against the outward
  // direction.
  if (Vector3::Dot(wn, t.TransformPoint(p + n) - o) < 0) wn = -wn;
  return wn;
}

bool Counts(const Collider* c, int mask, QueryTriggerInteraction triggers) {
  if (!IsAlive(c) || !c->isActiveAndEnabled()) return false;
  if (triggers == QueryTriggerInteraction::Ignore && c->isTrigger()) return false;
  return LayerMask::Contains(mask, c->gameObject()->layer());
}

}  // namespace

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  const Transform& t = *transform();
  LocalRay lr = ToLocal(t, ray);
  Bounds box(center_, size_);
  float d;
  // A hit exactly at maxDistance counts. On a miss, distance and normal are left as they were.
  if (!box.IntersectRay(lr.origin, lr.dir, d) || d > maxDistance) return false;
  distance = d;
  Vector3 localHit = lr.origin + lr.dir * d;
  Vector3 n = FaceNormal(localHit, box);
  normal = WorldNormal(t, localHit, n);
  return true;
}

Bounds BoxCollider::bounds() const {
  const Transform& t = *transform();
  Bounds out(t.TransformPoint(center_), Vector3::zero());
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on each axis: i = 5 is +x, -y, +z. All eight corners are
    // needed because rotation can make any of them the extreme one.
    Vector3 corner{center_.x + size_.x * ((i & 1) ? 0.5f : -0.5f), center_.y + size_.y * ((i & 2) ? 0.5f : -0.5f),
                   center_.z + size_.z * ((i & 4) ? 0.5f : -0.5f)};
    out.Encapsulate(t.TransformPoint(corner));
  }
  return out;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  for (Collider* c : Collider::all()) {
    if (!Counts(c, layerMask, triggers)) continue;
    RaycastHit h;
    if (!c->Raycast(ray, maxDistance, h.distance, h.normal)) continue;
    h.collider = c;
    h.point = ray.GetPoint(h.distance);
    hits.push_back(h);
  }
  // The stable sort keeps hits at equal distance in the order the colliders were listed.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  // Gathers and sorts all hits even though one is wanted; hit is untouched on a miss.
  auto hits = RaycastAll(ray, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit h;
  // Leaves the trigger setting at its default, so triggers count as hits here.
  return Raycast(ray, h, maxDistance, layerMask);
}

}  // namespace engine
