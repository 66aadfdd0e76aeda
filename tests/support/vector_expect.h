// Vector comparisons for tests: each axis within eps, so float rounding in transforms and
// projections does not fail a check.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace test_support {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace test_support
