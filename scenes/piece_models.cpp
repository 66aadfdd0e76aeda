/*
 * Builds the meshes of the 3D set from lists of numbers, with no asset loaded. For most kinds,
 * Profile puts a body on the shared Foot and the lathe turns that outline round the vertical axis.
 * The knight takes a turned foot and appends a head, which Extrude makes from HorseOutline with
 * the help of Triangulate. MakeBoardMesh goes through the same Append to gather 64 shifted copies
 * of one slab into a single mesh.
 */
#include "scenes/piece_models.h"

#include <utility>
#include <vector>

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// Sides round the axis of a turned piece: 12 gives one per 30 degrees. More sides look rounder but
// add vertices in proportion.
constexpr int kSegments = 12;

// A turned piece: a shared foot and collar, then the body of each kind. (radius, height)
std::vector<Vector2> Foot() {
  return {{0, 0}, {0.150f, 0}, {0.150f, 0.03f}, {0.135f, 0.045f}, {0.120f, 0.06f}, {0.095f, 0.075f}};
}

// The points climb from the axis at the bottom back to the axis at the top, so the turned surface
// closes at both ends. A new kind has to keep this: carry on from the foot's last ring (radius
// 0.095, height 0.075) and finish at radius 0.
std::vector<Vector2> Profile(ChessPieceType type) {
  auto p = Foot();
  auto add = [&](std::initializer_list<Vector2> points) { p.insert(p.end(), points); };
  switch (type) {
    case ChessPieceType::Pawn:
      add({{0.06f, 0.13f}, {0.05f, 0.19f}, {0.085f, 0.205f}, {0.05f, 0.22f}, {0.075f, 0.25f}, {0.08f, 0.28f},
           {0.07f, 0.31f}, {0.045f, 0.335f}, {0, 0.345f}});
      break;
    case ChessPieceType::Rook:
      // The last points hollow out the top: the wall reaches 0.40, steps in to radius 0.08 and
      // drops to a floor at 0.37.
      add({{0.085f, 0.12f}, {0.075f, 0.30f}, {0.11f, 0.32f}, {0.11f, 0.40f}, {0.08f, 0.40f}, {0.08f, 0.37f},
           {0, 0.37f}});
      break;
    case ChessPieceType::Bishop:
      add({{0.065f, 0.14f}, {0.045f, 0.30f}, {0.09f, 0.32f}, {0.05f, 0.34f}, {0.075f, 0.38f}, {0.075f, 0.42f},
           {0.05f, 0.47f}, {0.02f, 0.49f}, {0.03f, 0.51f}, {0, 0.53f}});
      break;
    case ChessPieceType::Queen:
      add({{0.075f, 0.14f}, {0.05f, 0.36f}, {0.10f, 0.38f}, {0.06f, 0.40f}, {0.08f, 0.45f}, {0.11f, 0.52f},
           {0.06f, 0.51f}, {0.035f, 0.55f}, {0.03f, 0.57f}, {0, 0.58f}});
      break;
    case ChessPieceType::King:
      // Being turned, the arm of the cross comes out as a disc of radius 0.05 between heights 0.60
      // and 0.63.
      add({{0.08f, 0.14f}, {0.055f, 0.40f}, {0.105f, 0.42f}, {0.065f, 0.44f}, {0.085f, 0.50f}, {0.10f, 0.55f},
           {0.05f, 0.56f}, {0.02f, 0.57f}, {0.02f, 0.60f}, {0.05f, 0.60f}, {0.05f, 0.63f}, {0.02f, 0.63f},
           {0.02f, 0.66f}, {0, 0.66f}});
      break;
    default:
      add({{0.07f, 0.12f}, {0.11f, 0.15f}, {0, 0.16f}});
      break;
  }
  return p;
}

void Append(Mesh& into, const Mesh& part) {
  // Read before the vertices go in, because the part's indices count from 0: appended to a mesh of
  // 24 vertices, its index 3 becomes 27. Colours are not carried over, so a coloured mesh has to
  // add its own.
  int offset = static_cast<int>(into.vertices.size());
  into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.uv.insert(into.uv.end(), part.uv.begin(), part.uv.end());
  for (int i : part.triangles) into.triangles.push_back(i + offset);
}

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise, 0 when
// the three lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so an outline point that
// touches a candidate ear blocks it.
bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon.
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
  std::vector<int> idx(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<int>(i);
  std::vector<int> out;
  int guard = 0;
  // Each pass cuts off one corner, so n points give n - 2 triangles: the horse's 13 points give
  // 11.
  while (idx.size() > 3 && guard++ < 1000) {
    bool clipped = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      // A reflex or straight corner cannot be an ear.
      if (Cross(poly[a], poly[b], poly[c]) <= 0) continue;
      bool ear = true;
      for (int k : idx)
        if (k != a && k != b && k != c && Inside(poly[k], poly[a], poly[b], poly[c])) ear = false;
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // Without an ear another pass would change nothing, so the triangles found so far are returned
    // and the rest stays unfilled.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// A flat outline in the z-y plane (x of the outline = -z of the model) given thickness along x.
std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float thickness) {
  auto m = std::make_shared<Mesh>("Extruded");
  float h = thickness / 2;
  auto tris = Triangulate(outline);
  int n = static_cast<int>(outline.size());
  auto point = [&](Vector2 p, float x) { return Vector3{x, p.y, -p.x}; };
  // The two flat sides.
  for (float side : {h, -h}) {
    int base = static_cast<int>(m->vertices.size());
    for (auto p : outline) {
      m->vertices.push_back(point(p, side));
      m->normals.push_back({side > 0 ? 1.0f : -1.0f, 0, 0});
      m->uv.push_back({0, 0});
    }
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      // The two sides need opposite windings to face apart. The swap at the end reverses both,
      // which leaves the +x side in Triangulate's order.
      if (side > 0)
        m->triangles.insert(m->triangles.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
      else
        m->triangles.insert(m->triangles.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
    }
  }
  // The rim: one quad per outline edge, with its own normal.
  for (int i = 0; i < n; ++i) {
    // The modulo joins the last point to the first and so closes the rim.
    Vector2 a = outline[static_cast<std::size_t>(i)], b = outline[static_cast<std::size_t>((i + 1) % n)];
    Vector3 pa = point(a, h), pb = point(b, h), qa = point(a, -h), qb = point(b, -h);
    Vector3 normal = Vector3::Cross(pb - pa, qa - pa).normalized();
    int base = static_cast<int>(m->vertices.size());
    for (auto v : {pa, pb, qb, qa}) {
      m->vertices.push_back(v);
      m->normals.push_back(normal);
      m->uv.push_back({0, 0});
    }
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The outline runs counter-clockwise seen from +x; the engine's front faces are clockwise.
  for (std::size_t t = 0; t + 2 < m->triangles.size(); t += 3) std::swap(m->triangles[t + 1], m->triangles[t + 2]);
  return m;
}

// Side view of the horse's head and neck, nose towards +x of the outline (counter-clockwise).
std::vector<Vector2> HorseOutline() {
  return {{-0.085f, 0.07f}, {0.085f, 0.07f}, {0.075f, 0.16f}, {0.035f, 0.22f}, {0.11f, 0.27f}, {0.125f, 0.31f},
          {0.10f, 0.34f}, {0.03f, 0.38f}, {0.0f, 0.43f}, {-0.03f, 0.40f}, {-0.075f, 0.36f}, {-0.095f, 0.26f},
          {-0.10f, 0.15f}};
}

}  // namespace

std::shared_ptr<Mesh> MakePieceMesh(ChessPieceType type) {
  if (type != ChessPieceType::Knight) {
    auto mesh = Mesh::CreateLathe(Profile(type), kSegments);
    mesh->SetName(PieceTypeName(type));
    return mesh;
  }
  // The head starts at height 0.07, below the foot's last ring at 0.075, so the two overlap in
  // height.
  auto mesh = Mesh::CreateLathe(Foot(), kSegments);
  auto head = Extrude(HorseOutline(), 0.12f);
  Append(*mesh, *head);
  mesh->SetName("Knight");
  // Append leaves the bounds alone, so they are worked out once the head is in.
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> MakeSquareMesh(float size, float thickness) {
  auto mesh = Mesh::CreateCube({size, thickness, size});
  // Lowers the centred cube by half its thickness: a slab 0.1 thick then spans -0.1 to 0.
  for (auto& v : mesh->vertices) v.y -= thickness / 2;
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> MakeBoardMesh(float square, float thickness, engine::Color light, engine::Color dark) {
  auto board = std::make_shared<Mesh>("Board");
  auto slab = MakeSquareMesh(square, thickness);
  for (int file = 0; file < 8; ++file) {
    for (int rank = 0; rank < 8; ++rank) {
      // A fresh copy per square, since the shift below changes the vertices in place and would
      // otherwise add up.
      Mesh cell = *slab;
      // Files run along -z and ranks along +x, centred on the origin (a1 at the -x, +z corner).
      Vector3 at{(rank - 3.5f) * square, 0, (3.5f - file) * square};
      for (auto& v : cell.vertices) v = v + at;
      Append(*board, cell);
      // One colour per vertex, in step with what Append just added. a1 has the sum 0 and is dark,
      // b1 has 1 and is light.
      board->colors.insert(board->colors.end(), cell.vertices.size(), (file + rank) % 2 == 1 ? light : dark);
    }
  }
  board->RecalculateBounds();
  return board;
}
