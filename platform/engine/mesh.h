// Triangle meshes made in code: vertices, normals, texture coordinates, optional vertex colours
// and the triangle list (three vertex indices a triangle, clockwise seen from the front).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ray.h"

namespace engine {

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = "Mesh") { SetName(std::move(name)); }

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;

  // Local bounds as of the last RecalculateBounds.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Each vertex's normal: the average of the faces around it.
  void RecalculateNormals();

  // A box of the given size around the origin (24 vertices, flat faces).
  static std::shared_ptr<Mesh> CreateCube(Vector3 size = Vector3::one());
  // A quad in the x-y plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> CreateQuad(Vector2 size = Vector2::one());
  // A solid of revolution about the y axis: profile points are (radius, height) from bottom to
  // top; ends with radius 0 close the shape.
  static std::shared_ptr<Mesh> CreateLathe(const std::vector<Vector2>& profile, int segments = 24);

 private:
  Bounds bounds_;
};

}  // namespace engine
