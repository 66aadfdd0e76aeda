// Shorthands for building UI in scene code: each makes an object (layer "UI") with a
// RectTransform under the parent and the named widget's usual parts.
#pragma once

#include <string>

#include "platform/engine/math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

namespace ui {

// A screen canvas with a scaler (reference layout matched on width (0) .. height (1)) and a
// raycaster, so its widgets take pointer events.
GameObject* CreateCanvas(const std::string& name, Vector2 referenceResolution = {1080, 1920}, float match = 0,
                         int sortingOrder = 0);
// The object that routes pointer events to widgets (one a scene).
GameObject* CreateEventSystem(const std::string& name = "EventSystem");
RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size = {100, 100},
                          Vector2 anchoredPosition = {0, 0});
Image* CreateImage(const std::string& name, Transform* parent, Vector2 size, Color color = Color::white());
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize = 36,
                 Vector2 size = {400, 80});
// An image with a button; with a label, a stretched child "Text" shows it.
Button* CreateButton(const std::string& name, Transform* parent, Vector2 size, const std::string& label = {});

}  // namespace ui
}  // namespace engine
