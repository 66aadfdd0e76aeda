/*
 * Keeps a list of options and a chosen index, mirrors the choice in a caption text and picture,
 * and builds the open list anew on each Show(). Choices made by code or by a row go through Set(),
 * which clamps the index before storing it. A left click runs Show(), a row runs Choose(), and the
 * blocker behind the list runs Hide(). The reference to the list doubles as the open state.
 */
#include "platform/engine/ui_dropdown.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"

namespace engine {
namespace {

constexpr int kListOrder = 30000;

// A nested canvas that sorts above the rest and takes pointer events.
void OnTop(GameObject* go, int order) {
  auto* c = go->AddComponent<Canvas>();
  c->SetOverrideSorting(true);
  c->SetSortingOrder(order);
  go->AddComponent<GraphicRaycaster>();
}

}  // namespace

// list_ and blocker_ are left out: a copy starts closed, and its Hide() cannot destroy the
// original's list.
Dropdown::Dropdown(const Dropdown& o)
    : Cloneable<Dropdown, Selectable>(o), options_(o.options_), value_(o.value_), onValueChanged_(o.onValueChanged_),
      caption_(o.caption_), captionImage_(o.captionImage_) {}

void Dropdown::SetOptions(std::vector<OptionData> o) {
  options_ = std::move(o);
  // The old index is kept while it still fits, else clamped without telling the listeners: index 5
  // with three new options becomes 2.
  Set(value_, false);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // With four options, -3 becomes 0 and 7 becomes 3; with no options the index rests at 0.
  int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* o = value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (Text* t = caption_.get()) t->SetText(o ? o->text : std::string());
  if (Image* i = captionImage_.get()) {
    i->SetSprite(o ? o->image : nullptr);
    i->SetEnabled(o && o->image);
  }
}

void Dropdown::Start() { RefreshShownValue(); }

// The blocker hangs on the root canvas, not under the drop-down, so it would stay and catch clicks
// if it were not removed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
  auto* self = dynamic_cast<RectTransform*>(transform());
  Canvas* root = self ? self->rootCanvas() : nullptr;
  if (!root) return;

  Image* block = ui::CreateImage("Blocker", root->transform(), {0, 0}, Color::clear());
  block->rectTransform()->Stretch();
  // One below the list, so rows get their own clicks and a click beside them lands on the blocker.
  OnTop(block->gameObject(), kListOrder - 1);
  block->gameObject()->AddComponent<Button>()->onClick().AddListener(this, &Dropdown::Hide);
  blocker_ = block->gameObject();

  float rowH = self->rect().height;
  int n = static_cast<int>(options_.size());
  Image* list = ui::CreateImage("Dropdown List", transform(), {0, rowH * n});
  RectTransform* lrt = list->rectTransform();
  // Anchored to the drop-down's bottom edge with its pivot on top, so the list hangs below it;
  // five options in rows 60 high make it 300 high.
  lrt->SetAnchorMin({0, 0});
  lrt->SetAnchorMax({1, 0});
  lrt->SetPivot({0.5f, 1});
  lrt->SetAnchoredPosition({0, 0});
  OnTop(list->gameObject(), kListOrder);
  // Opens upwards when there is no room below.
  if (lrt->screenRect().yMin() < 0) {
    lrt->SetAnchorMin({0, 1});
    lrt->SetAnchorMax({1, 1});
    lrt->SetPivot({0.5f, 0});
    lrt->SetAnchoredPosition({0, 0});
  }
  list_ = list->gameObject();

  int fontSize = caption_ ? caption_->fontSize() : 36;
  for (int i = 0; i < n; ++i) {
    Button* b = ui::CreateButton("Item " + std::to_string(i) + ": " + options_[i].text, lrt, {0, rowH}, options_[i].text);
    RectTransform* brt = dynamic_cast<RectTransform*>(b->transform());
    brt->SetAnchorMin({0, 1});
    brt->SetAnchorMax({1, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetAnchoredPosition({0, -rowH * i});
    if (i == value_) b->targetGraphic()->SetColor(Color::FromBytes(220, 220, 220));
    if (Text* t = b->GetComponentInChildren<Text>()) LikeCaption(*t, fontSize, self->rect().width);
    b->onClick().AddListener(this, &Dropdown::Choose, i);
  }
}

// An entry is drawn as the caption is, inside the same margins: an entry that fits the caption's
// box fits its row.
void Dropdown::LikeCaption(Text& label, int fontSize, float rowWidth) const {
  label.SetFontSize(fontSize);
  Text* caption = caption_.get();
  if (!caption) return;
  label.SetHorizontalOverflow(caption->horizontalOverflow());
  label.SetResizeTextForBestFit(caption->resizeTextForBestFit());
  label.SetResizeTextMinSize(caption->resizeTextMinSize());
  label.SetResizeTextMaxSize(caption->resizeTextMaxSize());
  RectTransform* own = caption->rectTransform();
  RectTransform* rt = label.rectTransform();
  // Half the width the caption leaves free: a row 300 wide and a caption 260 wide give 20 a side.
  const float inset = own ? (rowWidth - own->rect().width) / 2 : 0;
  if (rt && inset > 0) {
    rt->SetOffsetMin({inset, 0});
    rt->SetOffsetMax({-inset, 0});
  }
}

void Dropdown::Choose(int index) {
  // Closing comes first, so value listeners already find IsExpanded() false.
  Hide();
  SetValue(index);
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) Show();
}

// Without this a cloned drop-down would write its choice into the original's caption.
void Dropdown::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(caption_);
  map.Remap(captionImage_);
  onValueChanged_.Remap(map);
}

}  // namespace engine
