// A pair of integer coordinates; the game uses it for board squares (x = file, y = rank).
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/math.h"

namespace Tarvo {

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Point() = default;
  constexpr Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}

  // Shared scratch value that One and Zero overwrite; callers get a copy.
  static Point temporary;
  static Point One();
  static Point Zero();

  Point Clone() const { return *this; }

  void Set(int32_t x_, int32_t y_);
  void Set(Point point);
  void Set(float x_, float y_);
  void Set(engine::Vector2 vector);

  std::string ToString() const;
  bool Equals(const std::any& obj) const;
  int32_t GetHashCode() const;

  friend constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
};

}  // namespace Tarvo

template <>
struct std::hash<Tarvo::Point> {
  std::size_t operator()(Tarvo::Point p) const noexcept {
    return static_cast<std::size_t>(static_cast<uint32_t>(p.GetHashCode()));
  }
};
