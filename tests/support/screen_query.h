// What a player sees of a scene, for scripted input: where an object shows on the screen, what a
// text widget says, which widget lies under a point. Shared by Harness and InputScript.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace test_support {

// A UI object: the centre of its rectangle (canvases laid out first). A scene object: its box
// collider's centre (else its position) through cam, the main camera when null. Nullopt for a
// missing or destroyed object, with no camera, or behind the camera.
std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* go, const engine::Camera* cam = nullptr);

// The centre of a UI object's rectangle; nullopt when go has no rect transform.
std::optional<engine::Vector2> WidgetCentre(const engine::GameObject* go);

// The text of the Text on go, or of the first one under it (inactive too); nullopt when none.
std::optional<std::string> TextOf(const engine::GameObject* go);

// The top-most UI object under a screen point, or null.
engine::GameObject* UIObjectAt(engine::Vector2 screen);

}  // namespace test_support
