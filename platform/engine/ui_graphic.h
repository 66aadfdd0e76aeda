// Drawn UI elements. A Graphic fills its rectangle with a colour; Image draws a sprite, Text a
// string. The window draws them (see ui_draw_list.h); tests read their values.
//
// A graphic's mesh is its quad (two triangles, six vertices in the rectangle's local units);
// mesh effects on the same object (outlines, shadows) may rewrite that vertex list. The window
// draws each six-vertex group as the graphic offset to the group's place, tinted by its colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace engine {

class Canvas;
class RectTransform;

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend bool operator==(Color32, Color32) = default;
};

struct UIVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv0;
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // The renderer-side alpha a toggle uses to show or hide its check mark.
  float canvasAlpha() const { return canvasAlpha_; }
  void SetCanvasAlpha(float a) { canvasAlpha_ = mathf::Clamp01(a); }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Colour with the canvas groups' alpha and the renderer alpha applied.
  Color drawColor() const;

  // Whether a screen point falls on this graphic (its rectangle, within every clipping parent).
  virtual bool Raycast(Vector2 screen) const;
  // The vertex list after every mesh effect of the object.
  std::vector<UIVertex> BuildMesh() const;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  virtual void PopulateMesh(std::vector<UIVertex>& verts) const;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  float canvasAlpha_ = 1;
};

// Rewrites a graphic's vertex list (outline, shadow). Order: component order on the object.
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(std::vector<UIVertex>& verts) const = 0;

 protected:
  BaseMeshEffect() = default;
  BaseMeshEffect(const BaseMeshEffect&) = default;
};

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Image() = default;
  Image(const Image&) = default;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = mathf::Clamp01(f); }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Cloneable<Text, Graphic> {
 public:
  Text();
  Text(const Text&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  // Font name; empty for the game's default face.
  const std::string& font() const { return font_; }
  void SetFont(std::string f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool on) { richText_ = on; }
  HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { hWrap_ = m; }
  VerticalWrapMode verticalOverflow() const { return vWrap_; }
  void SetVerticalOverflow(VerticalWrapMode m) { vWrap_ = m; }
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool on) { bestFit_ = on; }
  int resizeTextMinSize() const { return bestFitMin_; }
  void SetResizeTextMinSize(int s) { bestFitMin_ = s; }
  int resizeTextMaxSize() const { return bestFitMax_; }
  void SetResizeTextMaxSize(int s) { bestFitMax_ = s; }

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int bestFitMin_ = 10, bestFitMax_ = 40;
};

}  // namespace engine
