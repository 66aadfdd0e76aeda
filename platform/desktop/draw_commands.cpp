/*
 * Records drawing as plain values, then replays them in order on a renderer. Geometry vertices sit
 * in one shared array and a command refers to them by start index and count, so growth of the
 * array cannot leave a command pointing at freed memory, but commands and vertices must be cleared
 * and appended together. Textures are bare pointers that the list does not own, so they must
 * outlive its replay.
 */
#include "platform/desktop/draw_commands.h"

#include <cstring>

namespace desktop {
namespace {

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool DrawCommands::Command::operator==(const Command& o) const {
  // Compares unused fields too; that works because each recorder starts from a default Command and
  // sets only the fields its kind needs.
  return kind == o.kind && texture == o.texture && Same(rect, o.rect) && Same(frect, o.frect) && Same(color, o.color) &&
         blend == o.blend && first == o.first && count == o.count;
}

void DrawCommands::Clear() {
  commands_.clear();
  vertices_.clear();
}

void DrawCommands::SetClip(const SDL_Rect* r) {
  Command c;
  c.kind = r ? Kind::Clip : Kind::NoClip;
  if (r) c.rect = *r;
  commands_.push_back(c);
}

void DrawCommands::FillRect(const SDL_Rect& r, SDL_Color color, SDL_BlendMode blend) {
  Command c;
  c.kind = Kind::Fill;
  c.rect = r;
  c.color = color;
  c.blend = blend;
  commands_.push_back(c);
}

void DrawCommands::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t count, SDL_BlendMode blend) {
  if (count == 0) return;
  Command c;
  c.kind = Kind::Geometry;
  c.texture = texture;
  c.blend = blend;
  c.first = vertices_.size();
  c.count = count;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  commands_.push_back(c);
}

void DrawCommands::Copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint) {
  if (!texture) return;
  Command c;
  c.kind = Kind::Copy;
  c.texture = texture;
  c.frect = dst;
  c.color = tint;
  commands_.push_back(c);
}

void DrawCommands::Append(const DrawCommands& other) {
  std::size_t base = vertices_.size();
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (Command c : other.commands_) {
    // Moves the start index past the vertices already here: with 6 present, a command starting at
    // 3 now starts at 9. Kinds without vertices are shifted as well; Play ignores that, but the
    // comparison sees it.
    c.first += base;
    commands_.push_back(c);
  }
}

void DrawCommands::Play(SDL_Renderer* renderer) const {
  for (const Command& c : commands_) {
    switch (c.kind) {
      case Kind::Clip:
        SDL_RenderSetClipRect(renderer, &c.rect);
        break;
      case Kind::NoClip:
        SDL_RenderSetClipRect(renderer, nullptr);
        break;
      case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(renderer, &c.rect);
        break;
      case Kind::Geometry:
        // The draw blend mode governs untextured triangles; textured ones use the blend mode set
        // on the texture.
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.first, static_cast<int>(c.count), nullptr, 0);
        break;
      case Kind::Copy:
        // Modulation stays on the texture after the call, so it is set for each copy, even an
        // untinted one.
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_RenderCopyF(renderer, c.texture, nullptr, &c.frect);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

bool DrawCommands::operator==(const DrawCommands& other) const {
  // SDL_Vertex is floats and bytes without padding: byte equality is value equality (a -0 that
  // was +0 only costs one extra frame).
  static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));
  // memcmp is skipped for empty arrays, whose data pointer may be null.
  return commands_ == other.commands_ && vertices_.size() == other.vertices_.size() &&
         (vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace desktop
