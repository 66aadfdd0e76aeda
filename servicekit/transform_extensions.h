// Set or add one or all components of a transform's world or local position, local scale and
// world or local Euler angles. The one-axis forms keep the other two components of the same
// quantity. Main thread only: every operation builds its value in one shared scratch vector.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace Tarvo {

// A set of static calls with no object to create. Each takes the transform as its first argument,
// changes one quantity of it and ignores a null one; the pointer is not kept after the call.
class TransformExtensions {
 public:
  // Holds the value last written by any of the operations, whichever transform it was for. Copy it
  // before the next call if it is still needed.
  static inline engine::Vector3 vector3;

  // The Set forms give the final value, so repeating a call with the same numbers has the same
  // result.
  static void SetPosition(engine::Transform* t, float x, float y, float z);
  static void SetPositionX(engine::Transform* t, float x);
  static void SetPositionY(engine::Transform* t, float y);
  static void SetPositionZ(engine::Transform* t, float z);
  // The Add forms build on the current value, so each repeated call adds again.
  static void AddPosition(engine::Transform* t, float x, float y, float z);
  static void AddPositionX(engine::Transform* t, float x);
  static void AddPositionY(engine::Transform* t, float y);
  static void AddPositionZ(engine::Transform* t, float z);

  // Relative to the parent; for a transform without one, local and world position are the same.
  static void SetLocalPosition(engine::Transform* t, float x, float y, float z);
  static void SetLocalPositionX(engine::Transform* t, float x);
  static void SetLocalPositionY(engine::Transform* t, float y);
  static void SetLocalPositionZ(engine::Transform* t, float z);
  static void AddLocalPosition(engine::Transform* t, float x, float y, float z);
  static void AddLocalPositionX(engine::Transform* t, float x);
  static void AddLocalPositionY(engine::Transform* t, float y);
  static void AddLocalPositionZ(engine::Transform* t, float z);

  // A scale of 1 on an axis leaves the size along it unchanged, and 0 flattens it.
  static void SetLocalScale(engine::Transform* t, float x, float y, float z);
  static void SetLocalScaleX(engine::Transform* t, float x);
  static void SetLocalScaleY(engine::Transform* t, float y);
  static void SetLocalScaleZ(engine::Transform* t, float z);
  // To double a scale of 3, add 3, not 2: the amount is a difference, not a factor.
  static void AddLocalScale(engine::Transform* t, float x, float y, float z);
  static void AddLocalScaleX(engine::Transform* t, float x);
  static void AddLocalScaleY(engine::Transform* t, float y);
  static void AddLocalScaleZ(engine::Transform* t, float z);

  // Angles about the world axes, read and written as a set of three even by the one-axis forms.
  static void SetEulerAngles(engine::Transform* t, float x, float y, float z);
  static void SetEulerAnglesX(engine::Transform* t, float x);
  static void SetEulerAnglesY(engine::Transform* t, float y);
  static void SetEulerAnglesZ(engine::Transform* t, float z);
  static void AddEulerAngles(engine::Transform* t, float x, float y, float z);
  static void AddEulerAnglesX(engine::Transform* t, float x);
  static void AddEulerAnglesY(engine::Transform* t, float y);
  static void AddEulerAnglesZ(engine::Transform* t, float z);

  // The same operations on the angles relative to the parent.
  static void SetLocalEulerAngles(engine::Transform* t, float x, float y, float z);
  static void SetLocalEulerAnglesX(engine::Transform* t, float x);
  static void SetLocalEulerAnglesY(engine::Transform* t, float y);
  static void SetLocalEulerAnglesZ(engine::Transform* t, float z);
  static void AddLocalEulerAngles(engine::Transform* t, float x, float y, float z);
  static void AddLocalEulerAnglesX(engine::Transform* t, float x);
  static void AddLocalEulerAnglesY(engine::Transform* t, float y);
  static void AddLocalEulerAnglesZ(engine::Transform* t, float z);
};

}  // namespace Tarvo
