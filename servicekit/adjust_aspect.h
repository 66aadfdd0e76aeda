// Fits a camera's picture into the largest centred rectangle of 9:16 (or another ratio a scene
// picks) on any screen, leaving black margins. The viewport is set when the component is enabled
// and not redone when the window changes later: the game's own window keeps its shape itself.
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

  // The centred viewport for a screen of screenW x screenH pixels and a ratio of ratioW:ratioH;
  // nullopt when a size is not positive, and the camera then keeps its viewport.
  static std::optional<engine::Rect> Viewport(float screenW, float screenH, float ratioW, float ratioH);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(target); }

 protected:
  void OnEnable() override { Reset(); }
};

}  // namespace Tarvo
