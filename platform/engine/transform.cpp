/*
 * Stores local position, rotation and scale and works out world values on demand by recursing up
 * the parents, so moving a parent leaves nothing to update in its children. World setters turn the
 * given value into the parent's space before storing it. The tree itself lives in the GameObjects,
 * in parent_ and children_. Without an object a transform counts as a root.
 */
#include "platform/engine/transform.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// Zero scale on an axis gives 0 there rather than infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
Vector3 Divide(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parent_ : nullptr;
  return p ? p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* p = parent();
  // The recursion reaches the root first, then undoes offset, rotation and scale at each level.
  // For a root at (1, 0, 0) with scale 2, world (5, 0, 0) gives (2, 0, 0).
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 pos) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
}

Quaternion Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left; normalizing keeps
  // rounding errors from piling up over repeated turns.
  localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 offset, bool selfSpace) {
  SetPosition(position() + (selfSpace ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDeg, bool selfSpace) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  // A turn on the right of the product is about the local axes, on the left about the world axes.
  if (selfSpace)
    localRotation_ = (localRotation_ * q).normalized();
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 d = worldTarget - position();
  if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go) return;
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  // Walks up from the new parent: meeting go there means the move would close a loop, and upward
  // walks would never end.
  for (GameObject* a = np; a; a = a->parent_) {
    if (a == go) {
      Log::Error("Cannot make an object a child of itself or of its descendants", go);
      return;
    }
  }
  if (np == go->parent_) return;
  // World values must be read before Reparent, which changes the parent they are computed from.
  Vector3 wp = position(), ws = lossyScale();
  Quaternion wr = rotation();
  bool wasActive = go->activeInHierarchy();
  go->Reparent(np);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // World scale 2 under a parent of scale 4 becomes local 0.5.
    localScale_ = newParent ? Divide(ws, newParent->lossyScale()) : ws;
  }
  // Moving under an inactive parent, or out of one, can flip the effective state; when it does,
  // !wasActive is the new one.
  if (wasActive != go->activeInHierarchy()) go->PropagateActivation(!wasActive);
}

Transform* Transform::root() const {
  GameObject* g = gameObject();
  if (!g) return nullptr;
  while (g->parent_) g = g->parent_;
  return g->transform();
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->children_.size()) : 0; }

Transform* Transform::GetChild(int index) const {
  GameObject* g = gameObject();
  if (!g || index < 0 || index >= static_cast<int>(g->children_.size())) return nullptr;
  return g->children_[index]->transform();
}

// For "A/B" the first pass takes "A" and sets start to 2, the second finds no slash and returns
// "B". The first live match at each level is final, even if a later sibling shares its name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = nullptr;
    for (auto& child : at->gameObject()->children_)
      if (!child->destroyed() && child->name() == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string::npos) return next;
    at = next;
    start = slash + 1;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  GameObject* g = gameObject();
  if (!g) return 0;
  const auto& list = g->SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == g) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* g = gameObject();
  if (!g) return;
  auto& list = g->SiblingList();
  int from = GetSiblingIndex();
  auto keep = list[from];
  list.erase(list.begin() + from);
  // The index counts places after the removal: in [A, B, C], moving A to 2 leaves [B, C] and gives
  // [B, C, A].
  index = mathf::Clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(keep));
}

void Transform::SetAsLastSibling() {
  GameObject* g = gameObject();
  if (g) SetSiblingIndex(static_cast<int>(g->SiblingList().size()) - 1);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachChildren() {
  GameObject* g = gameObject();
  if (!g) return;
  // Looped over as a copy, because SetParent takes each child out of children_.
  auto kids = g->children_;
  for (auto& k : kids) k->transform()->SetParent(nullptr, true);
}

}  // namespace engine
