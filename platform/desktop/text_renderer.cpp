/*
 * Breaks a text into lines of code points, draws each line in white from up to two fonts per pixel
 * size, and joins the lines into one cached texture. Layout, Measure, WidestWord and RenderLine
 * all take their widths from Advance, so a line is drawn with the widths it was broken by. Render
 * fills the cache and marks what it hands out with the current frame; EndFrame moves that frame on
 * and drops what has gone unused. The SDL renderer is borrowed and must outlive this object.
 */
#include "platform/desktop/text_renderer.h"

#include <algorithm>
#include <string_view>

namespace desktop {
namespace {

// Counted in EndFrame calls, not in time: three seconds at 60 frames a second.
constexpr std::uint64_t kKeepFrames = 180;

// A plain threshold: everything from it upward counts as wide, so U+3042 does and the letter A
// (U+0041) does not.
bool IsWide(std::uint32_t cp) { return cp >= 0x2E80; }

// Japanese line breaking keeps closing marks, the middle dot, the long-vowel mark and small kana
// off the start of a line, and opening brackets off its end.
bool NoLineStart(std::uint32_t cp) {
  // Some of these, such as … and ”, lie below 0x2E80 and are not wide; the rule holds for them all
  // the same.
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！ー―…‥）」』】〕〉》’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ";
  return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool NoLineEnd(std::uint32_t cp) {
  static constexpr std::u32string_view kMarks = U"（「『【〔〈《‘“";
  return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontFiles files) : renderer_(renderer), files_(std::move(files)) {
  if (!TTF_WasInit()) TTF_Init();
}

TextRenderer::~TextRenderer() {
  // Destroying a texture needs its SDL renderer alive, so the owner must drop this object before
  // the renderer.
  for (auto& [key, entry] : cache_)
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  for (auto& [size, fonts] : fonts_) {
    if (fonts.main) TTF_CloseFont(fonts.main);
    if (fonts.fallback) TTF_CloseFont(fonts.fallback);
  }
}

// Opens the fonts of a size on first use and keeps them. A failed opening is stored too, so it is
// logged once per size and not tried again. References into the map stay valid when other sizes
// are added.
TextRenderer::Fonts& TextRenderer::FontsFor(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  Fonts f;
  if (!files_.main.empty()) f.main = TTF_OpenFont(files_.main.c_str(), pixelSize);
  if (!files_.fallback.empty()) f.fallback = TTF_OpenFont(files_.fallback.c_str(), pixelSize);
  if (!f.main) f.main = f.fallback;
  if (!f.main) SDL_Log("no font could be opened: %s", TTF_GetError());
  return fonts_[pixelSize] = f;
}

// Latin letters, digits and symbols (chess pieces among them) read best in DejaVu Sans; the
// Japanese face takes kana, kanji and full-width forms, and anything DejaVu lacks.
TTF_Font* TextRenderer::FontFor(Fonts& fonts, std::uint32_t cp) {
  if (cp < 0x2E80 && fonts.fallback && TTF_GlyphIsProvided32(fonts.fallback, cp)) return fonts.fallback;
  if (fonts.main && TTF_GlyphIsProvided32(fonts.main, cp)) return fonts.main;
  if (fonts.fallback && TTF_GlyphIsProvided32(fonts.fallback, cp)) return fonts.fallback;
  // Neither face has the glyph: the main one draws its own sign for a missing character.
  return fonts.main;
}

// A missing font or failed metrics count as zero width. Kerning between neighbours is not
// included.
int TextRenderer::Advance(Fonts& fonts, std::uint32_t cp) {
  TTF_Font* font = FontFor(fonts, cp);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (!font || TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

int TextRenderer::LineWidth(Fonts& fonts, const std::vector<std::uint32_t>& line) {
  int w = 0;
  for (auto cp : line) w += Advance(fonts, cp);
  return w;
}

// Fills lines greedily. With letters 10 wide, a space 5 and maxWidth 40, "ab cd" reaches 35 after
// c; d would make 45, so the line is cut after the space, c moves down and d follows it: "ab",
// "cd". An empty text still gives one empty line.
std::vector<std::vector<std::uint32_t>> TextRenderer::Layout(const std::string& text, Fonts& fonts, int maxWidth) {
  std::vector<std::vector<std::uint32_t>> lines(1);
  int width = 0;
  std::size_t breakAt = 0;  // index in the current line after which it may break; 0 = none
  std::size_t earlier = 0;  // the opportunity before breakAt
  auto mayBreakAt = [&](std::size_t at) {
    // Two wide characters side by side report the same place twice, after the first and before the
    // second. Counting it twice would make earlier equal to breakAt, and taking the break away
    // would then change nothing.
    if (at == breakAt) return;
    earlier = breakAt;
    breakAt = at;
  };
  for (std::uint32_t cp : DecodeUtf8(text)) {
    if (cp == '\n') {
      lines.emplace_back();
      width = 0;
      breakAt = earlier = 0;
      continue;
    }
    if (cp == '\r') continue;
    auto& line = lines.back();
    // A mark that may not start a line takes away the break just before it.
    if (NoLineStart(cp) && breakAt == line.size()) {
      // For あい。 the break before 。 (2) falls back to the one before い (1), so い moves down
      // together with its full stop.
      breakAt = earlier;
      earlier = 0;
    }
    int adv = Advance(fonts, cp);
    if (maxWidth > 0 && width + adv > maxWidth && !line.empty() && cp != ' ') {
      std::vector<std::uint32_t> rest;
      // Without a break inside the line, rest stays empty and the new line starts at cp, even in
      // the middle of a word.
      if (breakAt > 0 && breakAt < line.size()) {
        rest.assign(line.begin() + static_cast<long>(breakAt), line.end());
        line.resize(breakAt);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
      lines.push_back(std::move(rest));
      // Only what moved down is measured here; the width of cp is added below.
      width = LineWidth(fonts, lines.back());
      breakAt = earlier = 0;
    }
    // The push_back above may have moved the lines in memory, so the reference taken before it can
    // no longer be used.
    auto& current = lines.back();
    // Lets a line break between a Latin word and a wide character without a space, as after b in
    // "abあ", but not right after an opening bracket.
    if (IsWide(cp) && !current.empty() && !NoLineStart(cp) && !NoLineEnd(current.back())) mayBreakAt(current.size());
    current.push_back(cp);
    width += adv;
    if ((cp == ' ' || IsWide(cp)) && !NoLineEnd(cp)) mayBreakAt(current.size());
  }
  return lines;
}

// Draws the line as runs of neighbouring characters that share a font. The caller frees the
// surface; an empty line still gets one a pixel wide.
SDL_Surface* TextRenderer::RenderLine(Fonts& fonts, const std::vector<std::uint32_t>& line, int lineHeight, int ascent) {
  int width = std::max(1, LineWidth(fonts, line));
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, lineHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Transparent but white, so that scaling the texture does not mix a dark edge into the letters.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  int x = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    TTF_Font* font = FontFor(fonts, line[i]);
    std::size_t j = i;
    while (j < line.size() && FontFor(fonts, line[j]) == font) ++j;
    std::vector<std::uint32_t> run(line.begin() + static_cast<long>(i), line.begin() + static_cast<long>(j));
    int runWidth = LineWidth(fonts, run);
    std::string utf8 = EncodeUtf8(run);
    if (font && !utf8.empty()) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        // Puts all fonts on one baseline: with a line ascent of 30 and a font ascent of 24, the
        // run starts 6 pixels down.
        SDL_Rect dst{x, ascent - TTF_FontAscent(font), s->w, s->h};
        SDL_BlitSurface(s, nullptr, out, &dst);
        SDL_FreeSurface(s);
      }
    }
    // Moves on by the summed advances and not by the surface's width, to stay in step with
    // LineWidth.
    x += runWidth;
    i = j;
  }
  return out;
}

// Nothing is cached here: each call lays the text out again, and the fonts of each size tried stay
// open.
SDL_Point TextRenderer::Measure(const std::string& text, int pixelSize, int maxWidth) {
  Fonts& fonts = FontsFor(pixelSize);
  if (!fonts.main) return {0, 0};
  auto lines = Layout(text, fonts, maxWidth);
  int w = 0;
  for (auto& l : lines) w = std::max(w, LineWidth(fonts, l));
  return {w, static_cast<int>(lines.size()) * TTF_FontLineSkip(fonts.main)};
}

// With letters 10 wide and kana 20, "abcあde" has the runs 30, 20 and 20 and gives 30.
int TextRenderer::WidestWord(const std::string& text, int pixelSize) {
  Fonts& fonts = FontsFor(pixelSize);
  if (!fonts.main) return 0;
  int widest = 0, run = 0;
  for (std::uint32_t cp : DecodeUtf8(text)) {
    if (cp == ' ' || cp == '\n') {
      run = 0;
      continue;
    }
    // A wide character may stand alone on a line: it ends the run before it.
    if (IsWide(cp)) run = 0;
    run += Advance(fonts, cp);
    widest = std::max(widest, run);
    if (IsWide(cp)) run = 0;
  }
  return widest;
}

// The texture returned stays the cache's. Callers ask again for each frame they draw it, since a
// cache hit is what renews lastUsed.
RenderedText TextRenderer::Render(const std::string& text, int pixelSize, int maxWidth, TextAlign align) {
  if (text.empty() || pixelSize <= 0) return {};
  Key key{text, pixelSize, maxWidth, static_cast<int>(align)};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.text;
  }
  Fonts& fonts = FontsFor(pixelSize);
  RenderedText result;
  if (fonts.main) {
    int ascent = TTF_FontAscent(fonts.main);
    int lineHeight = TTF_FontLineSkip(fonts.main);
    // Both faces count even if the text uses only one, so lines rendered at one size are equally
    // high whatever their letters.
    if (fonts.fallback) {
      ascent = std::max(ascent, TTF_FontAscent(fonts.fallback));
      lineHeight = std::max(lineHeight, TTF_FontHeight(fonts.fallback));
    }
    auto lines = Layout(text, fonts, maxWidth);
    int width = 1;
    for (auto& l : lines) width = std::max(width, LineWidth(fonts, l));
    int height = lineHeight * static_cast<int>(lines.size());
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
      SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
      for (std::size_t n = 0; n < lines.size(); ++n) {
        SDL_Surface* line = RenderLine(fonts, lines[n], lineHeight, ascent);
        if (!line) continue;
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40.
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - line->w) / 2 : width - line->w;
        SDL_Rect dst{x, static_cast<int>(n) * lineHeight, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, all, &dst);
        SDL_FreeSurface(line);
      }
      result.texture = SDL_CreateTextureFromSurface(renderer_, all);
      if (result.texture) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
      result.width = width;
      result.height = height;
      SDL_FreeSurface(all);
    }
  }
  // A failed rendering is stored as well, with a null texture, and is not tried again until the
  // entry expires.
  cache_[key] = Entry{result, frame_};
  return result;
}

// Sweeps the cache on every 60th call only. As the age must exceed 180, an unused texture goes
// between 181 and 240 calls after its last use.
void TextRenderer::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
