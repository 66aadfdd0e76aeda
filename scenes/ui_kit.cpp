/*
 * Builds the screens' UI as trees of game objects, larger pieces out of smaller ones. MakeRect
 * places a node under its parent, MakeImage and MakeText add a graphic to such a node, and
 * MakeButton and MakeToggle combine those with a control and its click sound. Nodes share layer 5
 * with the canvas. Building is done once, except that ReadableLabel stays on its button and
 * recolours the label each frame.
 */
#include "scenes/ui_kit.h"

#include "frame/localization_text.h"
#include "frame/sound_manager.h"

namespace ui_kit {

namespace {

// Rec. 709 weights applied straight to the stored channels: 0 for black, 1 for white. Alpha is
// ignored, so a translucent colour has to be blended first. palette::button comes to about 0.40.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Follows the fill every frame, after the game has set it for the frame.
class ReadableLabel : public engine::Component {
 public:
  engine::Ref<engine::Selectable> button;
  engine::Ref<engine::Text> label;
  // Taken as opaque: its own alpha is not read.
  Color backdrop;

 protected:
  void LateUpdate() override {
    engine::Graphic* fill = button ? button->targetGraphic() : nullptr;
    if (!fill || !label) return;
    // The tint multiplies the graphic's colour, so a change of tint alone can flip the label too.
    Color c = fill->drawColor() * button->currentTint();
    // Blends the fill over the backdrop by the fill's alpha. White at alpha 0.5 over
    // palette::panel gives about (0.56, 0.57, 0.58), luminance 0.57, so the label turns dark.
    Color shown{c.r * c.a + backdrop.r * (1 - c.a), c.g * c.a + backdrop.g * (1 - c.a),
                c.b * c.a + backdrop.b * (1 - c.a), 1};
    // About where dark and light text contrast equally with a fill (a mid grey of 0.45).
    label->SetColor(Luminance(shown) > 0.45f ? palette::darkButtonText : palette::buttonText);
  }
};

}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<engine::RectTransform>();
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0.5f);
  go->AddComponent<engine::GraphicRaycaster>();
  go->SetLayer(5);
  return go;
}

engine::RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetLayer(5);
  auto* rt = go->AddComponent<engine::RectTransform>();
  // With both anchors on one point the size delta is the size itself; with the anchors apart it
  // would be added to the span between them.
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::RectTransform* MakeStretch(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->SetLayer(5);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->Stretch();
  return rt;
}

engine::Image* MakeImage(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                         Color color) {
  auto* image = MakeRect(name, parent, anchor, pos, size)->gameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

engine::Image* MakePicture(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           std::shared_ptr<engine::Sprite> sprite, Color color) {
  engine::Image* image = MakeImage(name, parent, anchor, pos, size, color);
  image->SetSprite(std::move(sprite));
  image->SetRaycastTarget(false);
  return image;
}

std::shared_ptr<engine::Sprite> TextSprite(const std::string& text, Vector2 size) {
  auto s = engine::Sprite::Create(text, size, 100);
  s->SetGlyph(text);
  return s;
}

engine::Text* MakeText(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& key, int fontSize, Color color, engine::TextAnchor align,
                       const std::string& text) {
  GameObject* go = MakeRect(name, parent, anchor, pos, size)->gameObject();
  auto* label = go->AddComponent<engine::Text>();
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(align);
  // A label lies over its button or row; not being a raycast target, it leaves the pointer to the
  // graphic beneath.
  label->SetRaycastTarget(false);
  label->SetText(text);
  // An empty key means fixed text: no LocalizationText is attached to replace what was set above.
  if (!key.empty()) {
    auto* lt = go->AddComponent<LocalizationText>();
    lt->text = label;
    lt->key = key;
  }
  return label;
}

engine::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           const std::string& key, std::function<void()> onClick, const std::string& text,
                           int fontSize) {
  engine::Image* bg = MakeImage(name, parent, anchor, pos, size, palette::button);
  auto* button = bg->gameObject()->AddComponent<engine::Button>();
  MakeText("Text", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, size, key, fontSize, palette::buttonText,
           engine::TextAnchor::MiddleCenter, text);
  button->onClick().AddListener([onClick = std::move(onClick)] {
    SoundManager::PlaySe("button2");
    // Calling an empty std::function throws, so a button built without a handler just plays its
    // sound.
    if (onClick) onClick();
  });
  return button;
}

// Does nothing for a null button or one without a text below it; inactive children are searched
// too. Call it once per button, since each call adds another keeper. From then on the keeper owns
// the label's colour and overwrites one set elsewhere.
void KeepLabelReadable(engine::Button* button, Color backdrop) {
  auto* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
  if (!label) return;
  auto* keeper = button->gameObject()->AddComponent<ReadableLabel>();
  keeper->button = button;
  keeper->label = label;
  keeper->backdrop = backdrop;
}

engine::Toggle* MakeToggle(const std::string& name, GameObject* parent, Vector2 pos, const std::string& labelKey,
                           std::function<void(bool)> onChange) {
  // The row hangs from its parent's top centre, so a negative pos.y moves it down. Across its 860
  // units the label spans 0 to 600 and the box 690 to 850.
  engine::RectTransform* row = MakeRect(name, parent, {0.5f, 1}, pos, {860, 100});
  MakeText("Label", row->gameObject(), {0, 0.5f}, {300, 0}, {600, 90}, labelKey, 42, palette::text,
           engine::TextAnchor::MiddleLeft);
  engine::Image* box = MakeImage("Box", row->gameObject(), {1, 0.5f}, {-90, 0}, {160, 80}, palette::toggleOff);
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  // Smaller than the box by 5 units on each side, so the box's grey stays visible as a rim while
  // the switch is on.
  engine::Image* check = MakeImage("Checkmark", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {150, 70}, palette::toggleOn);
  check->SetRaycastTarget(false);
  toggle->SetGraphic(check);
  toggle->onValueChanged().AddListener([onChange = std::move(onChange)](bool on) {
    SoundManager::PlaySe(on ? "button2" : "cancel2");
    if (onChange) onChange(on);
  });
  return toggle;
}

}  // namespace ui_kit
