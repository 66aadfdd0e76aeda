// The game's one transition: a full-screen image fades to opaque, the scene loads behind it,
// and the image fades away again, one alpha step per frame.
#pragma once

#include <functional>
#include <memory>

#include "frame/scene_load_event.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"

namespace SceneChangeEffect {

class FadeInOut : public engine::Cloneable<FadeInOut>, public ISceneLoadEvent {
 public:
  static constexpr const char* TemplatePath = "SceneChangeEffect/FadeInOut";

  engine::Ref<engine::Image> image;
  float speed = 0.001f;
  engine::Color color;

  void LoadFirst() override;
  void LoadStart() override;
  bool LoadEffectOut() override;
  bool LoadEffectIdle() override;
  bool LoadEffectIn() override;
  void LoadEnd() override;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(image); }

 private:
  void Begin(float alpha);
  void Apply();
};

// The fade template kept at "SceneChangeEffect/FadeInOut": makes one fade object.
struct FadeTemplate {
  std::function<FadeInOut*()> make;
};

// Registers the game's own template (a black overlay over every canvas) unless one is set.
void RegisterFadeTemplate();

}  // namespace SceneChangeEffect
