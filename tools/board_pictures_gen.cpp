// Makes the board's pictures (the flat board, pieces, markers) as 32-bit BMP files with alpha:
//   board_pictures_gen <output dir>
// Pieces are DejaVu Sans chess glyphs: white ones a white body inside the outline glyph, black
// ones a dark body with a light rim so they read on dark squares. Markers, the selection frame
// and the seven dominance shades are drawn shapes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/desktop/font_finder.h"

namespace {

constexpr int kPiece = 128;
constexpr int kMarker = 128;
const char* const kKinds[6] = {"pawn", "rook", "knight", "bishop", "queen", "king"};
const char* const kSolid[6] = {"♟", "♜", "♞", "♝", "♛", "♚"};
const char* const kOutline[6] = {"♙", "♖", "♘", "♗", "♕", "♔"};

struct Rgba {
  float r, g, b, a;
};

SDL_Surface* Blank(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

bool Save(SDL_Surface* s, const std::filesystem::path& file) {
  bool ok = SDL_SaveBMP(s, file.string().c_str()) == 0;
  if (!ok) std::cerr << "board_pictures_gen: cannot write " << file << ": " << SDL_GetError() << "\n";
  SDL_FreeSurface(s);
  return ok;
}

// Every pixel from a coverage function of the pixel centre in -1..1 on both axes.
SDL_Surface* Shape(int size, Rgba c, const std::function<float(float, float)>& cover) {
  SDL_Surface* s = Blank(size);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  int pitch = s->pitch / 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      float a = std::clamp(cover(u, v), 0.0f, 1.0f) * c.a;
      px[y * pitch + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                                      static_cast<Uint8>(c.b * 255), static_cast<Uint8>(a * 255));
    }
  return s;
}

// Soft edges: 1 inside, 0 outside, over about a pixel.
float Edge(float distanceInside, int size) { return std::clamp(distanceInside * size / 2 + 0.5f, 0.0f, 1.0f); }

// Blits a rendered glyph layer so that its box centre lands on (cx, cy).
void Layer(SDL_Surface* dst, TTF_Font* font, const char* glyph, SDL_Color color, int outline, int cx, int cy) {
  TTF_SetFontOutline(font, outline);
  SDL_Surface* g = TTF_RenderUTF8_Blended(font, glyph, color);
  TTF_SetFontOutline(font, 0);
  if (!g) return;
  SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
  SDL_Rect at{cx - g->w / 2, cy - g->h / 2, g->w, g->h};
  SDL_BlitSurface(g, nullptr, dst, &at);
  SDL_FreeSurface(g);
}

// The glyph's inked box in a layer rendered on its own, to centre the picture on the ink.
SDL_Rect InkBox(TTF_Font* font, const char* glyph, int outline) {
  TTF_SetFontOutline(font, outline);
  SDL_Surface* g = TTF_RenderUTF8_Blended(font, glyph, SDL_Color{255, 255, 255, 255});
  TTF_SetFontOutline(font, 0);
  SDL_Rect box{0, 0, 0, 0};
  if (!g) return box;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(g);
  int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
  auto* px = static_cast<std::uint32_t*>(conv->pixels);
  for (int y = 0; y < conv->h; ++y)
    for (int x = 0; x < conv->w; ++x)
      if ((px[y * conv->pitch / 4 + x] >> 24) > 16) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 >= 0) box = {x0 - conv->w / 2, y0 - conv->h / 2, x1 - x0 + 1, y1 - y0 + 1};
  SDL_FreeSurface(conv);
  return box;
}

// Paints every pixel that the outside cannot reach without crossing the ink, under the ink:
// the body of an outline glyph, whatever gaps its solid twin has.
void FillInside(SDL_Surface* s, SDL_Color body) {
  const int w = s->w, h = s->h, pitch = s->pitch / 4;
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  auto alpha = [&](int x, int y) { return static_cast<int>(px[y * pitch + x] >> 24); };
  std::vector<char> outside(static_cast<std::size_t>(w * h), 0);
  std::vector<int> stack;
  for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, (h - 1) * w + x});
  for (int y = 0; y < h; ++y) stack.insert(stack.end(), {y * w, y * w + w - 1});
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    int x = i % w, y = i / w;
    if (outside[static_cast<std::size_t>(i)] || alpha(x, y) >= 128) continue;
    outside[static_cast<std::size_t>(i)] = 1;
    if (x > 0) stack.push_back(i - 1);
    if (x + 1 < w) stack.push_back(i + 1);
    if (y > 0) stack.push_back(i - w);
    if (y + 1 < h) stack.push_back(i + w);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (outside[static_cast<std::size_t>(y * w + x)]) continue;
      Uint8 r, g, b, a;
      SDL_GetRGBA(px[y * pitch + x], s->format, &r, &g, &b, &a);
      float k = a / 255.0f;
      auto mix = [k](Uint8 ink, Uint8 fill) { return static_cast<Uint8>(ink * k + fill * (1 - k)); };
      px[y * pitch + x] = SDL_MapRGBA(s->format, mix(r, body.r), mix(g, body.g), mix(b, body.b), 255);
    }
}

SDL_Surface* Piece(TTF_Font* font, int kind, bool white) {
  SDL_Surface* s = Blank(kPiece);
  if (!font) {
    // No font on this machine: a plain token still tells the sides apart.
    SDL_FreeSurface(s);
    Rgba c = white ? Rgba{0.96f, 0.96f, 0.94f, 1} : Rgba{0.1f, 0.1f, 0.1f, 1};
    return Shape(kPiece, c, [](float u, float v) { return Edge(0.6f - std::sqrt(u * u + v * v), kPiece); });
  }
  const int rim = white ? 0 : 3;
  SDL_Rect ink = InkBox(font, kSolid[kind], rim);
  // Centre the ink, not the font's line box (the glyphs sit on the baseline).
  int cx = kPiece / 2 - (ink.x + ink.w / 2), cy = kPiece / 2 - (ink.y + ink.h / 2);
  if (white) {
    Layer(s, font, kOutline[kind], SDL_Color{20, 20, 20, 255}, 0, cx, cy);
    FillInside(s, SDL_Color{250, 250, 246, 255});
  } else {
    Layer(s, font, kSolid[kind], SDL_Color{225, 225, 220, 235}, rim, cx, cy);
    Layer(s, font, kSolid[kind], SDL_Color{22, 22, 24, 255}, 0, cx, cy);
  }
  return s;
}

bool WritePieces(const std::filesystem::path& dir, TTF_Font* font) {
  bool ok = true;
  for (int k = 0; k < 6; ++k)
    for (bool white : {true, false})
      ok &= Save(Piece(font, k, white), dir / (std::string(white ? "white_" : "black_") + kKinds[k] + ".bmp"));
  return ok;
}

// The flat board: eight by eight squares, the top-left one light.
bool WriteBoard(const std::filesystem::path& dir) {
  const Rgba light{0.93f, 0.86f, 0.72f, 1}, dark{0.47f, 0.60f, 0.36f, 1};
  constexpr int kBoard = 256;
  SDL_Surface* s = Blank(kBoard);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  for (int y = 0; y < kBoard; ++y)
    for (int x = 0; x < kBoard; ++x) {
      const Rgba& c = (x * 8 / kBoard + y * 8 / kBoard) % 2 == 0 ? light : dark;
      px[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                                             static_cast<Uint8>(c.b * 255), 255);
    }
  return Save(s, dir / "board_2d.bmp");
}

bool WriteMarkers(const std::filesystem::path& dir) {
  const Rgba ink{1, 1, 1, 1};
  // Move target: a dot; capture target: a ring round the square; selection: a framed square.
  bool ok = Save(Shape(kMarker, {1, 1, 1, 0.8f}, [](float u, float v) {
                   return Edge(0.42f - std::sqrt(u * u + v * v), kMarker);
                 }),
                 dir / "move.bmp");
  ok &= Save(Shape(kMarker, ink, [](float u, float v) {
               float d = std::sqrt(u * u + v * v);
               return Edge(0.96f - d, kMarker) * Edge(d - 0.80f, kMarker);
             }),
             dir / "attack.bmp");
  ok &= Save(Shape(kMarker, ink, [](float u, float v) {
               float d = std::max(std::abs(u), std::abs(v));
               return Edge(0.97f - d, kMarker) * (d > 0.85f ? 0.95f : 0.3f);
             }),
             dir / "select.bmp");
  // Dominance: white's side blue, black's red, more of a side is deeper; both equally violet;
  // both but one ahead: that side's colour with a rim of the other's.
  const Rgba blue{0.25f, 0.55f, 1, 1}, red{1, 0.3f, 0.25f, 1}, violet{0.7f, 0.4f, 0.9f, 1};
  struct Shade {
    Rgba fill;
    float alpha;
    const Rgba* rim;
  };
  const Shade shades[7] = {{blue, 0.22f, nullptr}, {blue, 0.4f, nullptr}, {red, 0.22f, nullptr}, {red, 0.4f, nullptr},
                           {violet, 0.32f, nullptr}, {blue, 0.3f, &red}, {red, 0.3f, &blue}};
  for (int i = 0; i < 7; ++i) {
    const Shade& sh = shades[i];
    SDL_Surface* s = Blank(kMarker);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < kMarker; ++y)
      for (int x = 0; x < kMarker; ++x) {
        float u = (x + 0.5f) / kMarker * 2 - 1, v = (y + 0.5f) / kMarker * 2 - 1;
        float d = std::max(std::abs(u), std::abs(v));
        bool onRim = sh.rim && d > 0.8f;
        Rgba c = onRim ? *sh.rim : sh.fill;
        float a = (onRim ? 0.5f : sh.alpha) * Edge(0.98f - d, kMarker);
        px[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                                               static_cast<Uint8>(c.b * 255), static_cast<Uint8>(a * 255));
      }
    ok &= Save(s, dir / ("dominance_" + std::to_string(i) + ".bmp"));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: board_pictures_gen <output dir>\n";
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  if (TTF_Init() != 0) {
    std::cerr << "board_pictures_gen: " << TTF_GetError() << "\n";
    return 1;
  }
  std::string fontFile = desktop::FindFontFiles().fallback;
  TTF_Font* font = fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), 116);
  if (!font) std::cerr << "board_pictures_gen: no DejaVu Sans; pieces are drawn as plain tokens\n";
  bool ok = WritePieces(dir, font) && WriteMarkers(dir) && WriteBoard(dir);
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  return ok ? 0 : 1;
}
