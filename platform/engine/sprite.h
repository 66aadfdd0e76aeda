// Pictures. A Texture2D names an image file (under the assets folder) and its pixel size; a
// Sprite is a rectangle of a texture with a pivot and a pixels-per-unit scale, or, without a
// texture, a glyph text that the window draws with its fonts (chess pieces, digits), or a
// plain filled rectangle when it has neither.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ray.h"

namespace engine {

class Texture2D : public Object {
 public:
  Texture2D(std::string name, int width, int height, std::string path = {});
  int width() const { return width_; }
  int height() const { return height_; }
  // Image file, relative to the assets folder; empty for a texture made in code.
  const std::string& path() const { return path_; }

 private:
  int width_, height_;
  std::string path_;
};

class Sprite : public Object {
 public:
  // A sprite of size pixels; pivot in 0..1 of the rectangle (centre by default).
  static std::shared_ptr<Sprite> Create(std::string name, Vector2 sizePixels, float pixelsPerUnit = 100,
                                        Vector2 pivot = {0.5f, 0.5f});
  // A sprite over a whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100,
                                        Vector2 pivot = {0.5f, 0.5f});

  Sprite(std::string name, Rect rect, float pixelsPerUnit, Vector2 pivot);

  // Pixels of the texture the sprite covers (x, y from the texture's bottom-left).
  Rect rect() const { return rect_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Normalised pivot.
  Vector2 pivot() const { return pivot_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }
  // Text drawn in place of an image (e.g. a chess glyph), in the sprite's rectangle.
  const std::optional<std::string>& glyph() const { return glyph_; }
  void SetGlyph(std::optional<std::string> g) { glyph_ = std::move(g); }
  // Nine-slice borders in pixels: left, bottom, right, top.
  Rect border() const { return border_; }
  void SetBorder(Rect lbrt) { border_ = lbrt; }
  // Size and placement in local units: pixels / pixelsPerUnit, around the pivot.
  Bounds bounds() const;

 private:
  Rect rect_;
  float pixelsPerUnit_;
  Vector2 pivot_;
  std::shared_ptr<Texture2D> texture_;
  std::optional<std::string> glyph_;
  Rect border_;
};

}  // namespace engine
