/*
 * Builds shapes by filling the parallel vertex arrays, adding triangle indices into them, and then
 * deriving the bounds. The bounds are a stored result, so code that edits vertices afterwards must
 * call RecalculateBounds again.
 */
#include "platform/engine/mesh.h"

#include <cmath>

namespace engine {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5..7, not
  // 0..7.
  bounds_ = Bounds(vertices[0], Vector3::zero());
  for (auto& v : vertices) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // The cross product is left unnormalised, so larger triangles weigh more in the sum. Clockwise
    // corners make it point to the front. Vertices touched by no triangle, or only by zero-area
    // ones, end with a zero normal.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

std::shared_ptr<Mesh> Mesh::CreateCube(Vector3 size) {
  auto m = std::make_shared<Mesh>("Cube");
  Vector3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes, so the four corners wind clockwise from outside.
  const Vector3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (auto& f : faces) {
    // Taken before the corners are added, so the indices point at this face's own four vertices:
    // the second face uses 4, 5, 6, 4, 6, 7. Faces share no vertices because each needs its own
    // normal.
    int base = static_cast<int>(m->vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (auto c : corners) {
      Vector3 p = f[0] + f[1] * c.x + f[2] * c.y;
      m->vertices.push_back(Vector3::Scale(p, h));
      m->normals.push_back(f[0]);
      m->uv.push_back({(c.x + 1) / 2, (c.y + 1) / 2});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m->triangles.push_back(base + i);
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(Vector2 size) {
  auto m = std::make_shared<Mesh>("Quad");
  float hx = size.x / 2, hy = size.y / 2;
  m->vertices = {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}};
  m->normals.assign(4, Vector3::back());
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateLathe(const std::vector<Vector2>& profile, int segments) {
  auto m = std::make_shared<Mesh>("Lathe");
  // Bad input gives an empty mesh, not null, and keeps the divisions by segments and rings - 1
  // away from zero.
  if (profile.size() < 2 || segments < 3) return m;
  int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    // The extra column repeats the starting position so that u can reach 1 at the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * mathf::PI * s / segments;
      m->vertices.push_back({profile[r].x * std::cos(a), profile[r].y, profile[r].x * std::sin(a)});
      m->uv.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / (rings - 1)});
    }
  }
  int row = segments + 1;
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row is 25 long, so r = 1, s = 2 gives a = 27, b = 28, c = 52, d = 53.
      int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      for (int i : {a, c, d, a, d, b}) m->triangles.push_back(i);
    }
  }
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

}  // namespace engine
