// Puts bars above and below, or beside, what a camera draws, so the picture keeps 9:16 (or the
// ratio the scene sets) whatever screen the game runs on. It acts when the component is enabled
// and does not follow later screen changes.
#pragma once

#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace Tarvo {

class AdjustAspect : public engine::Cloneable<AdjustAspect> {
 public:
  static constexpr float Width = 9.0f;
  static constexpr float Height = 16.0f;
  static constexpr const char* NoCameraLine = "cameraが設定されていません。";

  engine::Ref<engine::Camera> target;
  float width = Width;
  float height = Height;

  // Takes the camera beside this component when none is set, then adjusts it.
  void Reset();

  static void Adjust(engine::Camera* camera, float width, float height);
  static void Adjust(engine::Camera* camera);
  static void Adjust(engine::GameObject* gameObject, float width, float height);
  static void Adjust(engine::GameObject* gameObject);

  // The centred viewport for a screen of screenW x screenH pixels and a wanted ratio of
  // ratioW x ratioH; nullopt when either size is not positive (the camera is left as it is).
  static std::optional<engine::Rect> Viewport(float screenW, float screenH, float ratioW, float ratioH);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(target); }

 protected:
  void OnEnable() override { Reset(); }
};

}  // namespace Tarvo
