// The 3D part of a frame: world-space triangles are lit with one directional light, projected
// through a perspective (or orthographic) camera, sorted far to near and recorded for SDL's
// geometry renderer in one call per texture.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/desktop/draw_commands.h"
#include "platform/engine/math.h"

namespace desktop {

struct ViewCamera {
  engine::Vector3 position;
  engine::Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  float nearClip = 0.05f;
  float farClip = 1000;
  SDL_Rect viewport{0, 0, 0, 0};  // pixels
};

struct Light {
  engine::Vector3 direction{0.3f, -1, 0.4f};  // the way the light travels
  float intensity = 1;
  float ambient = 0.35f;
};

struct WorldVertex {
  engine::Vector3 position;
  engine::Vector3 normal;  // zero = unlit (sprites)
  engine::Vector2 uv;
};

class TriangleBatch {
 public:
  void Begin(const ViewCamera& camera, const Light& light);
  // One triangle; texture may be null (flat colour). Lit when its normals are set. Triangles of
  // a lower layer are drawn before every triangle of a higher one; within a layer, far to near.
  void Add(const WorldVertex& a, const WorldVertex& b, const WorldVertex& c, engine::Color color,
           SDL_Texture* texture, bool cullBackFaces, float depthBias = 0, int layer = 0);
  // Hands the triangles over far to near (one command per run of one texture) and empties the
  // batch.
  void Flush(DrawCommands& out);

  // Screen pixel of a world point, or false when it lies behind the camera.
  bool Project(engine::Vector3 world, SDL_FPoint& screen, float& depth) const;
  std::size_t size() const { return triangles_.size(); }

 private:
  struct Tri {
    SDL_Vertex v[3];
    float depth;
    SDL_Texture* texture;
    int layer;  // lower layers are drawn first whatever their depth (the board under the pieces)
  };
  engine::Vector3 ToView(engine::Vector3 world) const;
  SDL_FPoint ToScreen(engine::Vector3 view) const;
  void ClipAndAdd(engine::Vector3 view[3], engine::Vector2 uv[3], SDL_Color color, SDL_Texture* texture);

  ViewCamera camera_;
  Light light_;
  engine::Quaternion inverseRotation_;
  float focal_ = 1;
  std::vector<Tri> triangles_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace desktop
