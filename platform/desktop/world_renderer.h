// Draws what every active camera sees of the sprite and mesh renderers, lowest camera depth
// first, as commands for the window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

  // Screen is the engine's screen in pixels; the commands use its coordinates, top-left origin.
  // When nothing that the world's drawing reads has changed since the last call (cameras, light,
  // every renderer's placement, mesh, material, sprite and colour), the last commands are
  // reused instead of projecting and sorting every triangle again.
  void Draw(DrawCommands& out, int screenWidth, int screenHeight);
  void SetLight(const Light& light) { light_ = light; }
  // Triangles handed to SDL in the last frame (benchmarks and tests).
  std::size_t lastTriangles() const { return lastTriangles_; }

 private:
  void DrawCamera(DrawCommands& out, engine::Camera& camera, int screenHeight);
  // Everything the drawing reads, as numbers: equal keys draw equal commands.
  void BuildKey(std::vector<std::uint64_t>& key, int screenWidth, int screenHeight) const;
  void AddMesh(engine::MeshRenderer& r);
  void AddSprite(engine::SpriteRenderer& r);
  SDL_Texture* TextureFor(const engine::Sprite& sprite, int& width, int& height);

  SDL_Renderer* renderer_;
  TextRenderer& text_;
  TriangleBatch batch_;
  Light light_;
  ImageCache images_;
  std::size_t lastTriangles_ = 0;
  std::vector<std::uint64_t> key_, lastKey_;
  DrawCommands last_;
  bool haveLast_ = false;
  // Glyph textures that last_ draws: asked for again on each reuse, so that the text cache
  // keeps them.
  std::vector<std::string> glyphs_;
};

}  // namespace desktop
