// Draws the UI canvases over the world: every graphic of the engine's draw list, in order, as
// coloured quads, sprites, chess glyphs and texts, clipped by their masks, as commands for the
// window.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/desktop/draw_commands.h"
#include "platform/desktop/image_cache.h"
#include "platform/desktop/text_renderer.h"
#include "platform/engine/ui_draw_list.h"
#include "platform/engine/ui_graphic.h"

namespace desktop {

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, TextRenderer& text);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Screen is the engine's screen in pixels; the commands use its coordinates, top-left origin.
  void Draw(DrawCommands& out, int screenWidth, int screenHeight);

 private:
  void DrawImage(engine::Image& image, float alphaScale);
  void DrawPlain(engine::Graphic& graphic);
  void DrawText(engine::Text& text, float alphaScale);
  bool Turned(engine::RectTransform& rt) const;
  void DrawTurnedText(engine::Text& text, engine::RectTransform& rt, const RenderedText& t,
                      const std::vector<engine::UIVertex>& verts, float alphaScale);
  void DrawQuad(const engine::Vector2 corners[4], SDL_Color color, SDL_Texture* texture, const SDL_FPoint uv[4]);
  SDL_FPoint ToSdl(engine::Vector2 p) const;

  SDL_Renderer* renderer_;
  TextRenderer& text_;
  DrawCommands* out_ = nullptr;
  int height_ = 0;
  ImageCache images_;
};

// Removes rich-text tags such as <color=yellow>, <b>, </size>.
std::string StripRichText(const std::string& text);

}  // namespace desktop
