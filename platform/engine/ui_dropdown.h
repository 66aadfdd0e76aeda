// A drop-down list. The caption shows the chosen option; a click opens the option list over
// everything (a full-screen blocker under it closes it), and choosing an item sets the value.
// The list is built under the drop-down as "Dropdown List" with one button per option, named
// "Item <i>: <text>", and "Blocker" on the root canvas; both go when it closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/sprite.h"
#include "platform/engine/ui_selectable.h"

namespace engine {

class Text;
class Image;

class Dropdown : public Cloneable<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Dropdown() = default;
  Dropdown(const Dropdown& o);

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> o);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);

  // Index of the chosen option; kept within the options. SetValue tells the listeners when it
  // changes.
  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  Event<int>& onValueChanged() { return onValueChanged_; }
  Text* captionText() const { return caption_.get(); }
  void SetCaptionText(Text* t) { caption_ = t; }
  Image* captionImage() const { return captionImage_.get(); }
  void SetCaptionImage(Image* i) { captionImage_ = i; }
  // Puts the chosen option's text (and picture) into the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }

  void OnPointerClick(PointerEventData& e) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  void LikeCaption(Text& label, int fontSize, float rowWidth) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  Event<int> onValueChanged_;
  Ref<Text> caption_;
  Ref<Image> captionImage_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
