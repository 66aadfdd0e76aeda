/*
 * Edits the text of a box that holds keyboard focus. Setting text, typing and changing the limit
 * all go through Set, which cleans and stores the text, refreshes the label and then raises the
 * change event. Update passes typed input to Type while focus is held. Selection events switch
 * focus on and off, and losing it raises the end-edit event.
 */
#include "platform/engine/ui_input_field.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui_event_system.h"
#include "platform/engine/utf8.h"

namespace engine {
namespace {

using utf8::Decode;
using utf8::Encode;

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Focus is left out, so a clone starts unfocused.
InputField::InputField(const InputField& o)
    : Cloneable<InputField, Selectable>(o), text_(o.text_), characterLimit_(o.characterLimit_),
      contentType_(o.contentType_), lineType_(o.lineType_), readOnly_(o.readOnly_), textComponent_(o.textComponent_),
      placeholder_(o.placeholder_), onValueChanged_(o.onValueChanged_), onEndEdit_(o.onEndEdit_) {}

void InputField::SetCharacterLimit(int n) {
  characterLimit_ = n < 0 ? 0 : n;
  Set(text_, true);
}

void InputField::Set(const std::string& t, bool notify) {
  auto cps = Decode(t);
  if (lineType_ == LineType::SingleLine) std::erase_if(cps, [](char32_t c) { return c == '\n' || c == '\r'; });
  // Counts code points, so the cut can't split a UTF-8 sequence: limit 2 turns "añb" into "añ".
  if (characterLimit_ > 0 && static_cast<int>(cps.size()) > characterLimit_) cps.resize(characterLimit_);
  std::string v = Encode(cps);
  // Setting equal text stops here, without an event.
  if (v == text_) return;
  text_ = v;
  UpdateLabel();
  if (notify) onValueChanged_.Invoke(text_);
}

bool InputField::Accepts(char32_t c) const {
  switch (contentType_) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
      return IsDigit(c) || (c == '-' && contentType_ == ContentType::IntegerNumber && text_.empty());
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && text_.empty()) || (c == '.' && text_.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return IsAlnum(c);
    default:
      return c >= 0x20 || c == '\n';
  }
}

// Edits a decoded copy and stores it once, so a batch raises at most one change event: "ab" with
// typed "\bc" becomes "ac".
void InputField::Type(const std::string& typed) {
  auto cps = Decode(text_);
  for (char32_t c : Decode(typed)) {
    if (c == '\b') {
      if (!cps.empty()) cps.pop_back();
    } else if (c == '\n' || c == '\r') {
      if (lineType_ != LineType::MultiLineNewline) {
        // Store before ending the edit, so end-edit listeners get the final text. Characters after
        // the line break are dropped.
        Set(Encode(cps), true);
        DeactivateInputField();
        return;
      }
      cps.push_back('\n');
    } else if (Accepts(c) && (characterLimit_ == 0 || static_cast<int>(cps.size()) < characterLimit_)) {
      cps.push_back(c);
    }
  }
  Set(Encode(cps), true);
}

void InputField::Update() {
  if (!focused_ || readOnly_) return;
  if (!Input::inputString().empty()) Type(Input::inputString());
  // If a '\n' in Type already ended the edit, focus is gone and this second call returns early.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
    if (lineType_ != LineType::MultiLineNewline) DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Clear focus before deselecting: a nested call through OnDeselect then returns at once instead
  // of ending the edit twice.
  focused_ = false;
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit_.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::UpdateLabel() {
  // The mask has one asterisk per code point and text_ keeps the real text.
  if (Text* t = textComponent_.get())
    t->SetText(contentType_ == ContentType::Password ? std::string(Decode(text_).size(), '*') : text_);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(textComponent_);
  map.Remap(placeholder_);
  onValueChanged_.Remap(map);
  onEndEdit_.Remap(map);
}

}  // namespace engine
