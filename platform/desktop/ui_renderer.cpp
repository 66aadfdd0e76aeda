/*
 * Walks the engine's draw list and turns each visible graphic into draw commands: texts and images
 * by their own paths, everything else as the flat quads of its mesh. Positions start in a
 * rectangle's local units, become engine screen pixels through LocalToScreen, with y growing
 * upward, and are flipped to SDL's top-left origin at the end. Draw sets out_ and height_ for its
 * helpers, so these work only while it runs. Text textures belong to the shared TextRenderer, and
 * the colour of a quad or copy tints them.
 */
#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui_canvas.h"

namespace desktop {

using engine::Vector2;

namespace {

// Glyph images are rendered at this size and scaled into their rectangles.
constexpr int kGlyphPixels = 128;

// Clamps first, then rounds to the nearest step: 0.5 gives 128, and anything above 1 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdlColor(engine::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

TextAlign Horizontal(engine::TextAnchor a) {
  switch (a) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter:
      return TextAlign::Center;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

// 0 top, 1 middle, 2 bottom.
int Vertical(engine::TextAnchor a) {
  // Relies on the anchors being numbered row by row from the top, three to a row: 5 / 3 gives 1,
  // the middle. A new order of the enum would break this.
  int i = static_cast<int>(a);
  return i / 3;
}

}  // namespace

// Drops only the tags named below and keeps their content: "<color=red>Hi</color>" becomes "Hi".
// Any other "<", as in "a < b", stays in the text. Names must match in lower case.
std::string StripRichText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i);
      std::string tag = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
      // Reduces a tag to its bare name: "/size" loses its slash here, "size=20" its value on the
      // next line. An empty tag is fine, since index 0 of an empty string reads as a zero
      // character.
      std::string name = tag.substr(tag[0] == '/' ? 1 : 0);
      name = name.substr(0, name.find('='));
      if (name == "color" || name == "b" || name == "i" || name == "size" || name == "material") {
        // Stands on the ">" now; the loop's own step goes past it.
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, TextRenderer& text)
    : renderer_(renderer), text_(text), images_(renderer) {}

UiRenderer::~UiRenderer() = default;

// Flips a point, not a pixel row, so nothing is subtracted for the row itself: at height 1280, y
// 80 becomes 1200.
SDL_FPoint UiRenderer::ToSdl(Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

void UiRenderer::Draw(DrawCommands& out, int screenWidth, int screenHeight) {
  out_ = &out;
  height_ = screenHeight;
  (void)screenWidth;
  // No layout pass of its own: every screen position below comes through LocalToScreen, which
  // lays out the rectangles it passes.
  for (const engine::UIDrawItem& item : engine::ui::DrawList()) {
    // The list may still name a graphic that is gone, so this test must come before the graphic is
    // touched.
    if (!item.visible || !engine::IsAlive(item.graphic)) continue;
    if (item.clip) {
      const engine::Rect& c = *item.clip;
      // SDL wants the top edge: on a screen 1000 high, a clip from y 100 with height 200 ends at
      // 300 and starts at 700 from the top.
      SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(screenHeight - c.yMax())),
                 static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
      // An empty clip hides the graphic altogether. Leaving before SetClip also means that there
      // is nothing to undo.
      if (r.w <= 0 || r.h <= 0) continue;
      out.SetClip(&r);
    }
    engine::Graphic& g = *item.graphic;
    engine::Color own = g.color();
    // How much the drawn alpha differs from the graphic's own: 0.25 drawn against 0.5 gives 0.5.
    // The helpers multiply their colours by it, so a shadow fades along with its text. A graphic
    // with no alpha of its own gets 0 and avoids the division.
    float alphaScale = own.a > 0 ? g.drawColor().a / own.a : 0;
    if (auto* text = dynamic_cast<engine::Text*>(&g))
      DrawText(*text, alphaScale);
    else if (auto* image = dynamic_cast<engine::Image*>(&g))
      DrawImage(*image, alphaScale);
    else
      DrawPlain(g);
    // Each item sets its own clip, so it must not carry over to the next one.
    if (item.clip) out.SetClip(nullptr);
  }
  out_ = nullptr;
}

// Corners run round the edge from the bottom left: bottom left, top left, top right, bottom right,
// with uv in the same order. The two triangles share the diagonal from corner 0 to corner 2. A
// null uv goes with a flat colour.
void UiRenderer::DrawQuad(const Vector2 corners[4], SDL_Color color, SDL_Texture* texture, const SDL_FPoint uv[4]) {
  SDL_Vertex v[6];
  const int order[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    int k = order[i];
    v[i].position = ToSdl(corners[k]);
    v[i].color = color;
    v[i].tex_coord = uv ? uv[k] : SDL_FPoint{0, 0};
  }
  out_->Geometry(texture, v, 6, SDL_BLENDMODE_BLEND);
}

void UiRenderer::DrawPlain(engine::Graphic& graphic) {
  engine::RectTransform* rt = graphic.rectTransform();
  if (!rt) return;
  auto verts = graphic.BuildMesh();
  engine::Color draw = graphic.drawColor();
  engine::Color own = graphic.color();
  float alphaScale = own.a > 0 ? draw.a / own.a : 0;
  // Takes whole groups of six and ignores a shorter rest. Vertices 3 and 5 repeat corners, so 0,
  // 1, 2 and 4 describe the quad, and the first vertex gives the colour for all of it.
  for (std::size_t g = 0; g + 5 < verts.size(); g += 6) {
    // Each group is the quad bl, tl, tr, tr, br, bl.
    Vector2 corners[4] = {rt->LocalToScreen(Vector2(verts[g].position)), rt->LocalToScreen(Vector2(verts[g + 1].position)),
                          rt->LocalToScreen(Vector2(verts[g + 2].position)),
                          rt->LocalToScreen(Vector2(verts[g + 4].position))};
    engine::Color c = verts[g].color.ToColor();
    c.a *= alphaScale;
    if (c.a <= 0.001f) continue;
    DrawQuad(corners, ToSdlColor(c), nullptr, nullptr);
  }
}

void UiRenderer::DrawImage(engine::Image& image, float alphaScale) {
  engine::RectTransform* rt = image.rectTransform();
  if (!rt) return;
  const auto& sprite = image.sprite();
  if (!sprite || (!sprite->glyph() && !sprite->texture())) {
    // Without a picture the mesh is enough, except for a partly filled image: that one goes on
    // below, where its rectangle is cut, and ends as a flat quad with no texture.
    if (image.type() != engine::Image::Type::Filled || image.fillAmount() >= 1) {
      DrawPlain(image);
      return;
    }
  }
  engine::Color c = image.color();
  c.a *= alphaScale;
  if (c.a <= 0.001f) return;
  engine::Rect r = rt->rect();
  float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
  float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v0: bottom edge in SDL's top-down texture space
  if (image.type() == engine::Image::Type::Filled) {
    float f = image.fillAmount();
    if (f <= 0) return;
    if (image.fillMethod() == engine::Image::FillMethod::Vertical) {
      // Cuts the rectangle and the texture alike, so the picture is uncovered rather than
      // squeezed: at 0.25 from the bottom of a rectangle 100 high, y1 is 25 above y0 and v1 is
      // 0.75.
      if (image.fillOrigin() == 0) y1 = y0 + (y1 - y0) * f, v1 = 1 - f;
      else y0 = y1 - (y1 - y0) * f, v0 = f;
    } else {
      // Every method other than Vertical is filled sideways, from the left for origin 0 and
      // otherwise from the right.
      if (image.fillOrigin() == 0) x1 = x0 + (x1 - x0) * f, u1 = f;
      else x0 = x1 - (x1 - x0) * f, u0 = 1 - f;
    }
  }
  SDL_Texture* tex = nullptr;
  if (sprite && sprite->glyph()) {
    RenderedText t = text_.Render(*sprite->glyph(), kGlyphPixels, 0, TextAlign::Center);
    if (!t.texture) return;
    tex = t.texture;
    // Glyphs keep their proportions, centred in the rectangle.
    float w = x1 - x0, h = y1 - y0;
    // The tighter side decides: a glyph of 100 x 150 in a rectangle of 60 x 60 gets 0.4 and is
    // drawn 40 x 60.
    float s = std::min(w / static_cast<float>(t.width), h / static_cast<float>(t.height));
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    x0 = cx - t.width * s / 2, x1 = cx + t.width * s / 2;
    y0 = cy - t.height * s / 2, y1 = cy + t.height * s / 2;
  } else if (sprite && sprite->texture()) {
    tex = images_.Get(sprite->texture()->path());
  }
  // Each corner is converted on its own, so an image in a turned rectangle turns with it.
  Vector2 corners[4] = {rt->LocalToScreen({x0, y0}), rt->LocalToScreen({x0, y1}), rt->LocalToScreen({x1, y1}),
                        rt->LocalToScreen({x1, y0})};
  SDL_FPoint uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  DrawQuad(corners, ToSdlColor(c), tex, uv);
}

void UiRenderer::DrawText(engine::Text& text, float alphaScale) {
  engine::RectTransform* rt = text.rectTransform();
  if (!rt || text.text().empty()) return;
  engine::Canvas* canvas = rt->rootCanvas();
  // Font sizes are in canvas units while textures are made in screen pixels, so that letters stay
  // sharp at any canvas scale.
  float scale = canvas ? canvas->scaleFactor() : 1;
  engine::Rect sr = rt->screenRect();
  std::string content = text.supportRichText() ? StripRichText(text.text()) : text.text();
  // Zero tells the text renderer not to wrap.
  int maxWidth = text.horizontalOverflow() == engine::HorizontalWrapMode::Wrap ? static_cast<int>(sr.width) : 0;
  int size = std::max(1, static_cast<int>(std::lround(text.fontSize() * scale)));
  if (text.resizeTextForBestFit()) {
    int lo = std::max(1, static_cast<int>(text.resizeTextMinSize() * scale));
    // Best fit ignores fontSize and tries sizes downward from the largest, by a tenth each time:
    // 40, 36, 32, 28, 25. The smallest allowed size is taken without measuring, even if the text
    // does not fit. The extra pixel in the tests below allows for rounding.
    size = std::max(lo, static_cast<int>(text.resizeTextMaxSize() * scale));
    while (size > lo) {
      SDL_Point m = text_.Measure(content, size, maxWidth);
      // Wrapping may not break a word to make it fit.
      const bool wordsWhole = maxWidth == 0 || text_.WidestWord(content, size) <= sr.width + 1;
      if (m.x <= sr.width + 1 && m.y <= sr.height + 1 && wordsWhole) break;
      size = std::max(lo, size * 9 / 10);
    }
  }
  RenderedText t = text_.Render(content, size, maxWidth, Horizontal(text.alignment()));
  if (!t.texture) return;
  // Mesh effects (shadows, outlines) each add a copy of the quad at an offset, in their colour.
  auto verts = text.BuildMesh();
  engine::Rect local = rt->rect();
  if (Turned(*rt)) {
    DrawTurnedText(text, *rt, t, verts, alphaScale);
    return;
  }
  for (std::size_t g = 0; g + 5 < verts.size(); g += 6) {
    Vector2 offsetLocal{verts[g].position.x - local.xMin(), verts[g].position.y - local.yMin()};
    // The difference of two converted points leaves only the shift in screen pixels; a quad that
    // starts in the rectangle's bottom-left corner gives zero.
    Vector2 offset = rt->LocalToScreen({local.xMin() + offsetLocal.x, local.yMin() + offsetLocal.y}) -
                     rt->LocalToScreen({local.xMin(), local.yMin()});
    engine::Color c = verts[g].color.ToColor();
    c.a *= alphaScale;
    if (c.a <= 0.001f) continue;
    float x = sr.x + offset.x;
    TextAlign h = Horizontal(text.alignment());
    // In a rectangle 200 wide, a text of 120 moves right by 40 when centred and by 80 when
    // right-aligned. A text wider than its rectangle gives a negative value and sticks out on both
    // sides or on the left.
    if (h == TextAlign::Center) x += (sr.width - static_cast<float>(t.width)) / 2;
    if (h == TextAlign::Right) x += sr.width - static_cast<float>(t.width);
    int v = Vertical(text.alignment());
    float top = sr.yMax() + offset.y;  // engine y of the rectangle's top
    // The engine's y grows upward, so moving the text down lowers top: by 30 for a text of 40 in
    // the middle of 100.
    if (v == 1) top -= (sr.height - static_cast<float>(t.height)) / 2;
    if (v == 2) top -= sr.height - static_cast<float>(t.height);
    // Whole pixels keep the letters from blurring.
    SDL_FRect dst{std::round(x), std::round(static_cast<float>(height_) - top), static_cast<float>(t.width),
                  static_cast<float>(t.height)};
    out_->Copy(t.texture, dst, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
}

// A text whose rectangle is turned on the screen (a panel turned for the player across the
// device) is laid out in its own rectangle and drawn as a quad through the same corners as an
// image there, so it turns with its panel; upright text keeps the pixel-snapped copy above.
bool UiRenderer::Turned(engine::RectTransform& rt) const {
  // Looks at where the two unit axes land on the screen. A quarter turn gives ex a y part; a half
  // turn leaves both axes straight and shows only in their signs. The small limit absorbs float
  // error.
  Vector2 origin = rt.LocalToScreen({0, 0});
  Vector2 ex = rt.LocalToScreen({1, 0}) - origin, ey = rt.LocalToScreen({0, 1}) - origin;
  return std::fabs(ex.y) > 1e-4f || std::fabs(ey.x) > 1e-4f || ex.x < 0 || ey.y < 0;
}

void UiRenderer::DrawTurnedText(engine::Text& text, engine::RectTransform& rt, const RenderedText& t,
                                const std::vector<engine::UIVertex>& verts, float alphaScale) {
  engine::Rect local = rt.rect();
  Vector2 origin = rt.LocalToScreen({0, 0});
  // Screen pixels per local unit along each axis: the rendered size in the rectangle's units.
  float sx = (rt.LocalToScreen({1, 0}) - origin).magnitude(), sy = (rt.LocalToScreen({0, 1}) - origin).magnitude();
  if (sx <= 0 || sy <= 0) return;
  // A texture 120 pixels wide at 2 pixels per unit is 60 units wide. LocalToScreen scales it up
  // again, so the text keeps its rendered size.
  float w = static_cast<float>(t.width) / sx, h = static_cast<float>(t.height) / sy;
  for (std::size_t g = 0; g + 5 < verts.size(); g += 6) {
    engine::Color c = verts[g].color.ToColor();
    c.a *= alphaScale;
    if (c.a <= 0.001f) continue;
    float x = verts[g].position.x;
    TextAlign align = Horizontal(text.alignment());
    if (align == TextAlign::Center) x += (local.width - w) / 2;
    if (align == TextAlign::Right) x += local.width - w;
    // The copy's shift is already in local units here and needs no conversion, unlike in the
    // upright path.
    float top = local.yMax() + (verts[g].position.y - local.yMin());
    int v = Vertical(text.alignment());
    if (v == 1) top -= (local.height - h) / 2;
    if (v == 2) top -= local.height - h;
    Vector2 corners[4] = {rt.LocalToScreen({x, top - h}), rt.LocalToScreen({x, top}), rt.LocalToScreen({x + w, top}),
                          rt.LocalToScreen({x + w, top - h})};
    // Texture rows count from the top, so the bottom corners take v = 1.
    SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    DrawQuad(corners, ToSdlColor(c), t.texture, uv);
  }
}

}  // namespace desktop
