// One frame's drawing as a list of SDL calls, recorded before anything is drawn. Two lists that
// compare equal draw the same pixels (textures are cached by what they show, so one texture
// means one picture), which lets the window skip a frame that would look like the one on screen
// without any part of the game having to say that it changed.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace desktop {

class DrawCommands {
 public:
  void Clear();
  // Clip to r (render coordinates), or no clip for null.
  void SetClip(const SDL_Rect* r);
  void FillRect(const SDL_Rect& r, SDL_Color color, SDL_BlendMode blend);
  // Triangles, three vertices each; untextured ones blend with the given mode.
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, std::size_t count, SDL_BlendMode blend);
  // The texture into dst, tinted (colour and alpha modulation).
  void Copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint);

  // Adds every command of other after these.
  void Append(const DrawCommands& other);
  // Draws the list onto the renderer's current target; the clip is off afterwards.
  void Play(SDL_Renderer* renderer) const;
  bool empty() const { return commands_.empty(); }
  std::size_t size() const { return commands_.size(); }
  std::size_t vertexCount() const { return vertices_.size(); }

  bool operator==(const DrawCommands& other) const;

 private:
  enum class Kind { Clip, NoClip, Fill, Geometry, Copy };
  struct Command {
    Kind kind = Kind::NoClip;
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    SDL_FRect frect{};
    SDL_Color color{};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    std::size_t first = 0, count = 0;  // vertices of a Geometry command
    bool operator==(const Command& o) const;
  };
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace desktop
