// A one-line (or multi-line) text box. A press on it takes the keyboard; typed text (Input's
// inputString: '\b' deletes, '\n' ends a single-line edit) goes in up to characterLimit
// characters (0: no limit). onValueChanged follows every change, onEndEdit the end of an edit
// (Return, or a press elsewhere). The text widget shows the text, the placeholder shows while
// it is empty.
#pragma once

#include <string>

#include "platform/engine/ui_selectable.h"

namespace engine {

class Text;

class InputField : public Cloneable<InputField, Selectable>, public ISelectHandler, public IDeselectHandler {
 public:
  enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  InputField() = default;
  InputField(const InputField& o);

  const std::string& text() const { return text_; }
  void SetText(const std::string& t) { Set(t, true); }
  void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
  // In characters (code points); 0 means none. Cuts a longer current text.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType t) { contentType_ = t; UpdateLabel(); }
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType t) { lineType_ = t; }
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t) { textComponent_ = t; UpdateLabel(); }
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g) { placeholder_ = g; UpdateLabel(); }
  Event<const std::string&>& onValueChanged() { return onValueChanged_; }
  Event<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override { UpdateLabel(); }
  void Update() override;
  void OnDisable() override;

 private:
  void Set(const std::string& t, bool notify);
  void Type(const std::string& typed);
  bool Accepts(char32_t c) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  bool readOnly_ = false;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Event<const std::string&> onValueChanged_;
  Event<const std::string&> onEndEdit_;
};

}  // namespace engine
