/*
 * Exercises Point's conversion from floats, its hash, its equality and its copies. Results are
 * read back through == and ToString. One and Zero both write the static Point::temporary, so the
 * order of those calls matters in their test.
 */
#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <unordered_set>
#include <utility>

#include "servicekit/point.h"

namespace {

using Tarvo::Point;

// Rounding down would give -3 for -2.9f and -1 for -0.5f; the expected -2 and 0 drop the fraction
// instead.
TEST(Point, FloatSetTruncatesTowardZero) {
  Point p;
  p.Set(2.9f, -2.9f);
  EXPECT_EQ(p, Point(2, -2));
  p.Set(engine::Vector2(-0.5f, 7.99f));
  EXPECT_EQ(p, Point(0, 7));
  p.Set(Point(4, 5));
  EXPECT_EQ(p.ToString(), "(4, 5)");
  EXPECT_EQ(Point(-3, 0).ToString(), "(-3, 0)");
}

// A float the int cannot hold is never cast (that is undefined): it saturates, and NaN gives 0.
TEST(Point, FloatSetSaturatesWhatTheIntCannotHold) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float x, y;
    Point expected;
  } cases[] = {
      {nan, -nan, Point(0, 0)},
      {inf, -inf, Point(INT32_MAX, INT32_MIN)},
      {3e9f, -3e9f, Point(INT32_MAX, INT32_MIN)},
      // 2^31 is the first float above the range; the float just below it still fits.
      {2147483648.0f, -2147483648.0f, Point(INT32_MAX, INT32_MIN)},
      {2147483520.0f, -2147483520.0f, Point(2147483520, -2147483520)},
      {-0.99f, 0.99f, Point(0, 0)},
  };
  for (const auto& c : cases) {
    // No case expects 7, so a Set that left a field unwritten would show.
    Point p(7, 7);
    p.Set(c.x, c.y);
    EXPECT_EQ(p, c.expected) << c.x << ", " << c.y;
    p.Set(engine::Vector2(c.x, c.y));
    EXPECT_EQ(p, c.expected) << c.x << ", " << c.y << " as a vector";
  }
}

TEST(Point, HashMixesSumAndDifference) {
  // The hash is (x + y) ^ (x - y): (1, 2) gives 3 ^ -1 = -4 and (2, 1) gives 3 ^ 1 = 2.
  EXPECT_EQ(Point(1, 2).GetHashCode(), 3 ^ -1);
  EXPECT_EQ(Point(2, 1).GetHashCode(), 3 ^ 1);
  EXPECT_NE(Point(1, 2), Point(2, 1));
  EXPECT_TRUE(Point(1, 2) != Point(2, 1));
  // Wraps instead of overflowing.
  EXPECT_EQ(Point(INT32_MAX, 1).GetHashCode(),
            static_cast<int32_t>((0x80000000u) ^ static_cast<uint32_t>(INT32_MAX - 1)));
  std::unordered_set<Point> set{Point(1, 2), Point(2, 1), Point(1, 2)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(Point, OneAndZeroHandOutCopiesOfTheScratchValue) {
  Point one = Point::One();
  EXPECT_EQ(Point::temporary, Point(1, 1));
  Point zero = Point::Zero();
  EXPECT_EQ(Point::temporary, Point(0, 0));
  // Zero has overwritten the scratch value by now, so a reference from One would read (0, 0) here.
  EXPECT_EQ(one, Point(1, 1));
  EXPECT_EQ(zero, Point(0, 0));
  Point clone = one.Clone();
  clone.x = 9;
  EXPECT_EQ(one, Point(1, 1));
  EXPECT_EQ(clone, Point(9, 1));
}

TEST(Point, EqualsRejectsOtherTypes) {
  EXPECT_TRUE(Point(3, 4).Equals(std::any(Point(3, 4))));
  EXPECT_FALSE(Point(3, 4).Equals(std::any(Point(4, 3))));
  // Equal numbers are not enough: the any must hold a Point.
  EXPECT_FALSE(Point(3, 4).Equals(std::any(std::pair<int, int>(3, 4))));
  EXPECT_FALSE(Point(3, 4).Equals(std::any()));
}

}  // namespace
