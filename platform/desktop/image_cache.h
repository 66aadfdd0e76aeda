// Image files as textures, loaded once per path, and where asset files lie: under the assets
// folder, or, for what the build makes (sound clips, board pictures), in the build's own
// assets folder.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>

namespace desktop {

std::filesystem::path AssetFile(const std::string& relative);

class ImageCache {
 public:
  explicit ImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The texture of a BMP under the assets (its alpha kept), or null when it cannot be read.
  SDL_Texture* Get(const std::string& path);

 private:
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace desktop
