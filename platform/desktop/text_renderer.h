// Turns texts into white textures (tinted when drawn) with SDL2_ttf. Latin text and symbols
// (chess pieces among them) come from DejaVu Sans, Japanese from the Japanese face.
// Textures are cached by text, size, width and alignment, and dropped when unused for a while.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/font_finder.h"

namespace desktop {

enum class TextAlign { Left, Center, Right };

struct RenderedText {
  SDL_Texture* texture = nullptr;  // owned by the renderer's cache; null for an empty text
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, FontFiles files);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool ok() const { return !files_.main.empty(); }
  // maxWidth 0 keeps every line whole; otherwise lines wrap at spaces or between wide characters.
  RenderedText Render(const std::string& text, int pixelSize, int maxWidth, TextAlign align);
  // Size of the text as Render would make it, without making a texture.
  SDL_Point Measure(const std::string& text, int pixelSize, int maxWidth);
  // The widest run a line cannot break inside (a word; a wide character stands alone): a text
  // that wraps fits its width whole only when this does.
  int WidestWord(const std::string& text, int pixelSize);
  // Called once per frame: frees textures that were not drawn for a few seconds.
  void EndFrame();

 private:
  struct Fonts {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
  };
  struct Entry {
    RenderedText text;
    std::uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, int, int>;

  Fonts& FontsFor(int pixelSize);
  TTF_Font* FontFor(Fonts& fonts, std::uint32_t codepoint);
  std::vector<std::vector<std::uint32_t>> Layout(const std::string& text, Fonts& fonts, int maxWidth);
  int Advance(Fonts& fonts, std::uint32_t codepoint);
  int LineWidth(Fonts& fonts, const std::vector<std::uint32_t>& line);
  SDL_Surface* RenderLine(Fonts& fonts, const std::vector<std::uint32_t>& line, int lineHeight, int ascent);

  SDL_Renderer* renderer_;
  FontFiles files_;
  std::map<int, Fonts> fonts_;
  std::map<Key, Entry> cache_;
  std::uint64_t frame_ = 0;
};

// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::vector<std::uint32_t>& codepoints);

}  // namespace desktop
