/*
 * Finds asset files and turns BMPs into textures that the cache owns; the cache must be destroyed
 * before its renderer, which frees its remaining textures itself.
 */
#include "platform/desktop/image_cache.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace desktop {

std::filesystem::path AssetFile(const std::string& relative) {
  std::filesystem::path file = engine::Resources::AssetPath(relative);
#ifdef CHESS_BUILT_ASSETS
  // An authored file wins over a built one; with neither, the authored path is returned.
  if (!std::filesystem::exists(file)) {
    std::filesystem::path built = std::filesystem::path(CHESS_BUILT_ASSETS) / relative;
    if (std::filesystem::exists(built)) return built;
  }
#endif
  return file;
}

ImageCache::~ImageCache() {
  for (auto& [path, tex] : textures_)
    if (tex) SDL_DestroyTexture(tex);
}

SDL_Texture* ImageCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = SDL_LoadBMP(AssetFile(path).string().c_str())) {
    tex = SDL_CreateTextureFromSurface(renderer_, s);
    if (tex && s->format->Amask) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  } else {
    engine::Log::Warning("picture not readable: " + path);
  }
  // Failures are stored as null too, so an unreadable picture is tried and logged once.
  textures_[path] = tex;
  return tex;
}

}  // namespace desktop
