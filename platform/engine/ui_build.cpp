/*
 * Builds UI objects in layers: CreateRect makes the object with its UI layer and RectTransform,
 * CreateImage and CreateText add a graphic to it, and CreateButton adds a button to an image and
 * perhaps a text below it. A change to CreateRect thus reaches these widgets, but not the canvas,
 * which sets up its own object, or the event system, which gets neither layer nor RectTransform
 * here.
 */
#include "platform/engine/ui_build.h"

#include "platform/engine/game_object.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_event_system.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

namespace engine::ui {

GameObject* CreateCanvas(const std::string& name, Vector2 reference, float match, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(LayerMask::UI);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<CanvasScaler>();
  // The reference size and match take effect only in this mode; in the other two ScaleFor returns
  // before reading them.
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(reference);
  scaler->SetMatchWidthOrHeight(match);
  go->AddComponent<GraphicRaycaster>();
  return go;
}

GameObject* CreateEventSystem(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<EventSystem>();
  return go;
}

RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(LayerMask::UI);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchoredPosition);
  return rt;
}

Image* CreateImage(const std::string& name, Transform* parent, Vector2 size, Color color) {
  auto* img = CreateRect(name, parent, size)->gameObject()->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 size) {
  auto* t = CreateRect(name, parent, size)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

Button* CreateButton(const std::string& name, Transform* parent, Vector2 size, const std::string& label) {
  Image* img = CreateImage(name, parent, size);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->SetTargetGraphic(img);
  // An empty label makes no child at all, so looking up "Text" under such a button finds nothing.
  if (!label.empty()) {
    Text* t = CreateText("Text", img->transform(), label, 36, size);
    t->rectTransform()->Stretch();
  }
  return b;
}

}  // namespace engine::ui
