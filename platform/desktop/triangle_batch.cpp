/*
 * Projects and shades triangles on the CPU and records them in painter's order, because nothing
 * here keeps a depth buffer. Begin stores the camera and light and derives the values that Add and
 * Project read, so it must come first. Add culls and shades in world space, then ClipAndAdd cuts
 * the view-space corners and appends screen-space triangles to triangles_. Flush sorts that list,
 * records it and leaves it empty.
 */
#include "platform/desktop/triangle_batch.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using engine::Vector2;
using engine::Vector3;

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void TriangleBatch::Begin(const ViewCamera& camera, const Light& light) {
  camera_ = camera;
  light_ = light;
  light_.direction = light.direction.normalized();
  inverseRotation_ = engine::Quaternion::Inverse(camera.rotation);
  float half = camera.fieldOfView * 0.5f * engine::mathf::Deg2Rad;
  // Distance from the eye to the image plane in pixels: a viewport 600 high at 60 degrees gives
  // 300 / tan(30 degrees), about 520. The lower bound keeps the tangent off zero.
  focal_ = camera.viewport.h * 0.5f / std::tan(std::max(half, 0.01f));
  triangles_.clear();
}

Vector3 TriangleBatch::ToView(Vector3 world) const { return inverseRotation_ * (world - camera_.position); }

SDL_FPoint TriangleBatch::ToScreen(Vector3 v) const {
  float cx = camera_.viewport.x + camera_.viewport.w * 0.5f;
  float cy = camera_.viewport.y + camera_.viewport.h * 0.5f;
  if (camera_.orthographic) {
    float scale = camera_.viewport.h * 0.5f / std::max(camera_.orthographicSize, 1e-4f);
    return {cx + v.x * scale, cy - v.y * scale};
  }
  // Dividing by z needs a point in front of the eye, so Project rejects nearer points and
  // ClipAndAdd cuts them off first.
  return {cx + v.x * focal_ / v.z, cy - v.y * focal_ / v.z};
}

bool TriangleBatch::Project(Vector3 world, SDL_FPoint& screen, float& depth) const {
  Vector3 v = ToView(world);
  depth = v.z;
  if (!camera_.orthographic && v.z < camera_.nearClip) return false;
  screen = ToScreen(v);
  return true;
}

void TriangleBatch::Add(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, engine::Color color,
                        SDL_Texture* texture, bool cullBackFaces, float depthBias, int layer) {
  Vector3 view[3] = {ToView(a.position), ToView(b.position), ToView(c.position)};
  Vector2 uv[3] = {a.uv, b.uv, c.uv};
  Vector3 faceNormal = Vector3::Cross(b.position - a.position, c.position - a.position);
  if (cullBackFaces) {
    // Orthographic sight lines are parallel, so one direction serves the whole view.
    Vector3 toEye = camera_.orthographic ? camera_.rotation * Vector3::back() : camera_.position - a.position;
    if (Vector3::Dot(faceNormal, toEye) <= 0) return;
  }
  Vector3 n = a.normal + b.normal + c.normal;
  float shade = 1;
  if (n.sqrMagnitude() > 1e-8f) {
    float diffuse = std::max(0.0f, Vector3::Dot(n.normalized(), -light_.direction));
    // With ambient 0.35, intensity 1 and diffuse 0.5 the shade is 0.35 + 0.65 * 0.5 = 0.675.
    shade = std::min(1.0f, light_.ambient + (1 - light_.ambient) * diffuse * light_.intensity);
  }
  SDL_Color c8{Channel(color.r * shade), Channel(color.g * shade), Channel(color.b * shade), Channel(color.a)};
  std::size_t before = triangles_.size();
  ClipAndAdd(view, uv, c8, texture);
  // Clipping may have added none, one or two triangles. A positive bias lowers their depth, so
  // they sort later and cover neighbours in the same layer.
  for (std::size_t i = before; i < triangles_.size(); ++i) {
    triangles_[i].depth -= depthBias;
    triangles_[i].layer = layer;
  }
}

// Triangles that cross the near plane are cut so that no vertex projects from behind the eye.
void TriangleBatch::ClipAndAdd(Vector3 view[3], Vector2 uv[3], SDL_Color color, SDL_Texture* texture) {
  float nearZ = camera_.nearClip;
  Vector3 pts[4];
  Vector2 uvs[4];
  int count = 0;
  if (camera_.orthographic) {
    for (int i = 0; i < 3; ++i) pts[i] = view[i], uvs[i] = uv[i];
    count = 3;
  } else {
    for (int i = 0; i < 3; ++i) {
      int j = (i + 1) % 3;
      bool inI = view[i].z >= nearZ, inJ = view[j].z >= nearZ;
      if (inI) pts[count] = view[i], uvs[count++] = uv[i];
      // An edge that crosses the near plane adds the crossing point: from z 1 to z -1 with near
      // 0.05, t is 0.475. One corner behind the plane leaves four points, two leave three.
      if (inI != inJ && count < 4) {
        float t = (nearZ - view[i].z) / (view[j].z - view[i].z);
        pts[count] = view[i] + (view[j] - view[i]) * t;
        uvs[count++] = uv[i] + (uv[j] - uv[i]) * t;
      }
    }
  }
  if (count < 3) return;
  auto vertex = [&](int k) {
    SDL_Vertex v;
    v.position = ToScreen(pts[k]);
    v.color = color;
    v.tex_coord = {uvs[k].x, uvs[k].y};
    return v;
  };
  for (int k = 1; k + 1 < count; ++k) {
    Tri t;
    t.v[0] = vertex(0);
    t.v[1] = vertex(k);
    t.v[2] = vertex(k + 1);
    t.depth = (pts[0].z + pts[k].z + pts[k + 1].z) / 3;
    t.texture = texture;
    t.layer = 0;
    triangles_.push_back(t);
  }
}

void TriangleBatch::Flush(DrawCommands& out) {
  std::stable_sort(triangles_.begin(), triangles_.end(), [](const Tri& a, const Tri& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.depth > b.depth;
  });
  std::size_t i = 0;
  while (i < triangles_.size()) {
    SDL_Texture* tex = triangles_[i].texture;
    vertices_.clear();
    // Only neighbours in the sorted order share a call; gathering a texture's later triangles too
    // would break the drawing order.
    for (; i < triangles_.size() && triangles_[i].texture == tex; ++i)
      vertices_.insert(vertices_.end(), triangles_[i].v, triangles_[i].v + 3);
    out.Geometry(tex, vertices_.data(), vertices_.size(), SDL_BLENDMODE_BLEND);
  }
  triangles_.clear();
}

}  // namespace desktop
