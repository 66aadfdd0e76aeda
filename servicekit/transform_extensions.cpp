/*
 * Changes one or all components of a transform's position, scale or Euler angles by reading the
 * whole vector, editing it and writing the whole vector back. Each public method only picks a
 * getter, the matching setter and a small change; Rewrite runs the three in that order. The value
 * passes through the shared static vector3, so a call leaves its result there until the next one
 * overwrites it. With a null transform the methods do nothing.
 */
#include "servicekit/transform_extensions.h"

namespace Tarvo {

namespace {

using engine::Transform;

// Every operation reads the quantity into the scratch vector, changes it there and writes it back.
template <class Get, class Put, class Change>
void Rewrite(Transform* t, Get get, Put put, Change change) {
  // Tested before the scratch vector is touched, so a call with null also leaves vector3 as it
  // was.
  if (!t) return;
  // get and put are pointers to Transform members and must name the same quantity: a world getter
  // paired with a local setter would shift a child whose parent is away from the origin.
  TransformExtensions::vector3 = (t->*get)();
  // The change edits vector3 through a reference, so a component it does not assign goes back with
  // the value just read.
  change(TransformExtensions::vector3);
  (t->*put)(TransformExtensions::vector3);
}

}  // namespace

// All three components are replaced, so the position read first has no effect on what is written.
void TransformExtensions::SetPosition(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v = {x, y, z}; });
}
// From a position of (1, 2, 3), an x of 5 writes (5, 2, 3).
void TransformExtensions::SetPositionX(Transform* t, float x) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.x = x; });
}
void TransformExtensions::SetPositionY(Transform* t, float y) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.y = y; });
}
void TransformExtensions::SetPositionZ(Transform* t, float z) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.z = z; });
}
// The offset is added component by component in world space: (1, 2, 3) with (10, 0, -3) gives (11,
// 2, 0), however the transform is rotated.
void TransformExtensions::AddPosition(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v = v + engine::Vector3{x, y, z}; });
}
// Adds to the x held at the time of the call, so two calls with 2 move by 4, while repeating
// SetPositionX with one value changes nothing further.
void TransformExtensions::AddPositionX(Transform* t, float x) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.x += x; });
}
void TransformExtensions::AddPositionY(Transform* t, float y) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.y += y; });
}
void TransformExtensions::AddPositionZ(Transform* t, float z) {
  Rewrite(t, &Transform::position, &Transform::SetPosition, [&](engine::Vector3& v) { v.z += z; });
}

// The local position is measured from the parent, so the same numbers passed to SetPosition can
// put a child elsewhere.
void TransformExtensions::SetLocalPosition(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v = {x, y, z}; });
}
void TransformExtensions::SetLocalPositionX(Transform* t, float x) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.x = x; });
}
void TransformExtensions::SetLocalPositionY(Transform* t, float y) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.y = y; });
}
void TransformExtensions::SetLocalPositionZ(Transform* t, float z) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.z = z; });
}
// The offset is in the parent's space: a parent that is rotated or scaled turns or stretches the
// resulting move in the world.
void TransformExtensions::AddLocalPosition(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v = v + engine::Vector3{x, y, z}; });
}
void TransformExtensions::AddLocalPositionX(Transform* t, float x) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.x += x; });
}
void TransformExtensions::AddLocalPositionY(Transform* t, float y) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.y += y; });
}
void TransformExtensions::AddLocalPositionZ(Transform* t, float z) {
  Rewrite(t, &Transform::localPosition, &Transform::SetLocalPosition, [&](engine::Vector3& v) { v.z += z; });
}

// Scale goes through the local getter and setter; these methods have no world-scale counterpart.
void TransformExtensions::SetLocalScale(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v = {x, y, z}; });
}
// Changing one axis alone makes a uniform scale uneven: (2, 2, 2) with an x of 1 becomes (1, 2,
// 2).
void TransformExtensions::SetLocalScaleX(Transform* t, float x) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.x = x; });
}
void TransformExtensions::SetLocalScaleY(Transform* t, float y) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.y = y; });
}
void TransformExtensions::SetLocalScaleZ(Transform* t, float z) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.z = z; });
}
// A sum, not a product: a scale of (2, 2, 2) with (1, 1, 1) becomes (3, 3, 3), and zeros leave it
// unchanged.
void TransformExtensions::AddLocalScale(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v = v + engine::Vector3{x, y, z}; });
}
// A negative amount shrinks the axis and can carry it through zero: 1 with -1.5 gives -0.5, which
// mirrors it.
void TransformExtensions::AddLocalScaleX(Transform* t, float x) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.x += x; });
}
void TransformExtensions::AddLocalScaleY(Transform* t, float y) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.y += y; });
}
void TransformExtensions::AddLocalScaleZ(Transform* t, float z) {
  Rewrite(t, &Transform::localScale, &Transform::SetLocalScale, [&](engine::Vector3& v) { v.z += z; });
}

// The three angles are handed over together in one setter call, so no orientation with only some
// of them changed is ever set.
void TransformExtensions::SetEulerAngles(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v = {x, y, z}; });
}
// The y and z angles are written back as eulerAngles() returned them, not as some earlier call
// passed them in.
void TransformExtensions::SetEulerAnglesX(Transform* t, float x) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.x = x; });
}
void TransformExtensions::SetEulerAnglesY(Transform* t, float y) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.y = y; });
}
void TransformExtensions::SetEulerAnglesZ(Transform* t, float z) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.z = z; });
}
// The angles are added as plain numbers, which is not the same as applying a second rotation on
// top of the first.
void TransformExtensions::AddEulerAngles(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v = v + engine::Vector3{x, y, z}; });
}
void TransformExtensions::AddEulerAnglesX(Transform* t, float x) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.x += x; });
}
// No wrapping is done here: 350 with 20 passes 370 to the setter.
void TransformExtensions::AddEulerAnglesY(Transform* t, float y) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.y += y; });
}
void TransformExtensions::AddEulerAnglesZ(Transform* t, float z) {
  Rewrite(t, &Transform::eulerAngles, &Transform::SetEulerAngles, [&](engine::Vector3& v) { v.z += z; });
}

// The angles are relative to the parent, so turning the parent later turns this transform in the
// world too.
void TransformExtensions::SetLocalEulerAngles(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v = {x, y, z}; });
}
void TransformExtensions::SetLocalEulerAnglesX(Transform* t, float x) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.x = x; });
}
void TransformExtensions::SetLocalEulerAnglesY(Transform* t, float y) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.y = y; });
}
void TransformExtensions::SetLocalEulerAnglesZ(Transform* t, float z) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.z = z; });
}
// The sum starts from the local angles, so the parent's rotation does not enter into it.
void TransformExtensions::AddLocalEulerAngles(Transform* t, float x, float y, float z) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v = v + engine::Vector3{x, y, z}; });
}
void TransformExtensions::AddLocalEulerAnglesX(Transform* t, float x) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.x += x; });
}
void TransformExtensions::AddLocalEulerAnglesY(Transform* t, float y) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.y += y; });
}
void TransformExtensions::AddLocalEulerAnglesZ(Transform* t, float z) {
  Rewrite(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, [&](engine::Vector3& v) { v.z += z; });
}

}  // namespace Tarvo
