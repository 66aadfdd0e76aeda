// Making scene objects from resources, cloning them in place, and taking one apart before it
// is destroyed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace Tarvo {

// What a resource path holds for CreateFromResources: a maker of one new scene object.
struct SceneObjectTemplate {
  std::function<engine::GameObject*()> make;
};

class SceneObjectExtensions {
 public:
  static constexpr const char* DestroyedName = "__DestroySceneObject";

  // A new object made from the template at path, named after the resource (the last part of
  // the path); null (with a log line) when the path holds no template.
  static engine::GameObject* CreateFromResources(const std::string& path);

  // Hides the object, takes it out of its parent, shrinks it to nothing, lets go of its own
  // material and destroys it after time seconds. Nothing for an absent object or when no game
  // is running.
  static void Destroy(engine::GameObject* self, float time = 0);

  // A copy under parent (else beside the source) with the source's name and local position,
  // scale and rotation; its active state set when active has a value. Null for null.
  static engine::GameObject* Clone(const engine::GameObject* self, std::optional<bool> active = std::nullopt,
                                   engine::Transform* parent = nullptr);
  template <class T>
  static T* Clone(const engine::GameObject* self, std::optional<bool> active = std::nullopt,
                  engine::Transform* parent = nullptr) {
    engine::GameObject* copy = Clone(self, active, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
};

}  // namespace Tarvo
