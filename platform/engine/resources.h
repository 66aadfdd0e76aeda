// Assets by resource path ("Localization", "SoundPool", "Animation/DialogFrameOpenAnimation").
// Each path has a loader, called on the first Load and cached; Load<T> gives null when the path
// is unknown or holds another type. Files live under the asset root (CHESS_ASSETS_DIR unless
// set), read with ReadText/ReadBytes by path relative to it.
//
//   engine::Resources::Register<SoundPool>("SoundPool", [] { return MakeSoundPool(); });
//   auto pool = engine::Resources::Load<SoundPool>("SoundPool");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  template <class T>
  static void Register(const std::string& path, std::function<std::shared_ptr<T>()> loader) {
    RegisterErased(path, typeid(T), [loader] { return std::static_pointer_cast<void>(loader()); });
  }
  template <class T>
  static void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
    Register<T>(path, [asset] { return asset; });
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
  }
  static bool Has(const std::string& path);

  static std::string AssetRoot();
  static void SetAssetRoot(std::string dir);
  // Absolute file path of a path under the asset root.
  static std::string AssetPath(const std::string& relative);
  // Contents of a file under the asset root; nullopt (with an error log) when unreadable. Paths
  // that climb out of the root are refused.
  static std::optional<std::string> ReadText(const std::string& relative);

  static void RegisterErased(const std::string& path, std::type_index type,
                             std::function<std::shared_ptr<void>()> loader);
  static std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
};

}  // namespace engine
