#include "servicekit/point.h"

#include <cmath>
#include <limits>

namespace Tarvo {

Point Point::temporary{0, 0};

Point Point::One() {
  temporary = Point(1, 1);
  return temporary;
}

Point Point::Zero() {
  temporary = Point(0, 0);
  return temporary;
}

void Point::Set(int32_t x_, int32_t y_) {
  x = x_;
  y = y_;
}

void Point::Set(Point point) { Set(point.x, point.y); }

namespace {

// Truncates toward zero; a value outside the int's range saturates and NaN gives 0, where a
// plain cast would be undefined.
int32_t Truncate(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exact in a float; every float below it and above -2^31 truncates into range.
  constexpr float kLimit = 2147483648.0f;
  if (value >= kLimit) return std::numeric_limits<int32_t>::max();
  if (value <= -kLimit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

void Point::Set(float x_, float y_) { Set(Truncate(x_), Truncate(y_)); }

void Point::Set(engine::Vector2 vector) { Set(vector.x, vector.y); }

std::string Point::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool Point::Equals(const std::any& obj) const {
  // The pointer form of any_cast gives null for an empty any or another type, so a mismatch
  // compares unequal instead of throwing.
  const Point* other = std::any_cast<Point>(&obj);
  return other != nullptr && *other == *this;
}

// Unsigned arithmetic gives the wrap-around without overflow being undefined.
int32_t Point::GetHashCode() const {
  uint32_t ux = static_cast<uint32_t>(x);
  uint32_t uy = static_cast<uint32_t>(y);
  // Swapped coordinates hash apart: (3, 1) gives 4 ^ 2 = 6, while (1, 3) gives 4 ^ 0xFFFFFFFE,
  // which is -6.
  return static_cast<int32_t>((ux + uy) ^ (ux - uy));
}

}  // namespace Tarvo
