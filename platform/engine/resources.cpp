/*
 * Keeps a table of typed loaders in the current Engine and reads files below its asset root.
 * Registering stores a loader without running it; the first load with the matching type runs it
 * and later ones return the cached result.
 */
#include "platform/engine/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

void Resources::RegisterErased(const std::string& path, std::type_index type,
                               std::function<std::shared_ptr<void>()> loader) {
  auto& def = Engine::Current().resources()[path];
  // Registering a path again drops its cached asset, so the next load runs the new loader.
  def = Engine::ResourceDef{type, std::move(loader), nullptr, false};
}

bool Resources::Has(const std::string& path) { return Engine::Current().resources().count(path) > 0; }

std::shared_ptr<void> Resources::LoadErased(const std::string& path, std::type_index type) {
  auto& all = Engine::Current().resources();
  auto it = all.find(path);
  if (it == all.end()) return nullptr;
  auto& def = it->second;
  // The match is exact, so asking for a base class fails; Load casts from void and relies on this.
  if (def.type != type) {
    Log::Warning("Resource '" + path + "' holds another type");
    return nullptr;
  }
  if (!def.loaded) {
    // Set before the loader runs, so one that throws a std::exception or returns null is not
    // retried.
    def.loaded = true;
    try {
      def.cached = def.loader ? def.loader() : nullptr;
    } catch (const std::exception& ex) {
      Log::Error("Loading resource '" + path + "' failed: " + ex.what());
    }
  }
  return def.cached;
}

std::string Resources::AssetRoot() { return Engine::Current().assetRoot(); }
void Resources::SetAssetRoot(std::string dir) { Engine::Current().assetRoot() = std::move(dir); }

std::string Resources::AssetPath(const std::string& relative) {
  return (std::filesystem::path(AssetRoot()) / relative).string();
}

std::optional<std::string> Resources::ReadText(const std::string& relative) {
  std::filesystem::path rel(relative);
  // Joining an absolute path would discard the root. Any ".." part is refused, even in "a/../b",
  // which stays inside.
  bool climbs = rel.is_absolute();
  for (auto& part : rel)
    if (part == "..") climbs = true;
  if (climbs) {
    Log::Error("Asset path refused: " + relative);
    return std::nullopt;
  }
  std::ifstream in(AssetPath(relative), std::ios::binary);
  if (!in) {
    Log::Error("Asset not readable: " + relative);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
