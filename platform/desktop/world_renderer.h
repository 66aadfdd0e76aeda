// Draws what every active camera sees of the sprite and mesh renderers, lowest camera depth
// first, into the window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/desktop/image_cache.h"
#include "platform/desktop/text_renderer.h"
#include "platform/desktop/triangle_batch.h"
#include "platform/engine/camera.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/sprite_renderer.h"

namespace desktop {

class WorldRenderer {
 public:
  WorldRenderer(SDL_Renderer* renderer, TextRenderer& text);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  void Draw(int screenWidth, int screenHeight);
  void SetLight(const Light& light) { light_ = light; }
  // Triangles handed to SDL in the last frame (benchmarks and tests).
  std::size_t lastTriangles() const { return lastTriangles_; }

 private:
  void DrawCamera(engine::Camera& camera, int screenWidth, int screenHeight);
  void AddMesh(engine::MeshRenderer& r);
  void AddSprite(engine::SpriteRenderer& r);
  SDL_Texture* TextureFor(const engine::Sprite& sprite, int& width, int& height);

  SDL_Renderer* renderer_;
  TextRenderer& text_;
  TriangleBatch batch_;
  Light light_;
  ImageCache images_;
  std::size_t lastTriangles_ = 0;
};

}  // namespace desktop
