// Small builders for the screens' UI, as an editor's prefabs would give them: rectangles,
// panels, labels (keyed or plain), buttons and switches, laid out on a 1080 x 1920 canvas.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"
#include "platform/engine/ui_toggle.h"

namespace ui_kit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace palette {
// Opaque: a dialog's own text must not mingle with what lies under it.
inline constexpr Color panel{0.12f, 0.13f, 0.16f, 1};
inline constexpr Color button{0.24f, 0.42f, 0.62f, 1};
inline constexpr Color buttonText{1, 1, 1, 1};
inline constexpr Color darkButtonText{0.1f, 0.11f, 0.14f, 1};
inline constexpr Color text{0.95f, 0.95f, 0.95f, 1};
inline constexpr Color dim{0, 0, 0, 0.55f};
inline constexpr Color toggleOff{0.35f, 0.36f, 0.40f, 1};
inline constexpr Color toggleOn{0.30f, 0.70f, 0.45f, 1};
}  // namespace palette

// A root canvas scaled from a 1080 x 1920 layout, taking pointer events.
GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A rectangle anchored at anchor (0..1 of the parent) with its centre at pos from there.
engine::RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size);
// A rectangle stretched over its parent.
engine::RectTransform* MakeStretch(const std::string& name, GameObject* parent);
engine::Image* MakeImage(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                         Color color);
// An image showing a picture, not taking touches.
engine::Image* MakePicture(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           std::shared_ptr<engine::Sprite> sprite, Color color = Color::white());
// A picture of a short text (digits, a word) drawn with the window's fonts, size in pixels.
std::shared_ptr<engine::Sprite> TextSprite(const std::string& text, Vector2 size);
// A label; with a key it follows the language, otherwise it shows text as given.
engine::Text* MakeText(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& key, int fontSize, Color color = palette::text,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter, const std::string& text = "");
engine::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           const std::string& key, std::function<void()> onClick, const std::string& text = "",
                           int fontSize = 44);
// For a button whose fill the game recolours (white while usable, grey after): its label turns
// dark or light, whichever reads better on the fill as drawn over backdrop.
void KeepLabelReadable(engine::Button* button, Color backdrop = palette::panel);
// A switch with its label on the left and an on/off box on the right.
engine::Toggle* MakeToggle(const std::string& name, GameObject* parent, Vector2 pos, const std::string& labelKey,
                           std::function<void(bool)> onChange);

}  // namespace ui_kit
