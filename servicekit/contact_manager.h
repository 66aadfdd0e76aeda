// The kit's contact form: like the feedback form, but every text comes from the concrete
// screen's properties, and the recipient is stored under a key named after that screen's class.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_input_field.h"

namespace Tarvo {

class ContactManagerBase : public engine::Component {
 public:
  using CategoryList = std::vector<std::pair<std::string, std::string>>;  // name, template

  std::string _mailAddressDfault = "chess-support@example.com";
  engine::Ref<engine::Dropdown> _dropdown;
  engine::Ref<engine::InputField> _gmailInputField;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<engine::Text> _exampleMailAddressText;
  engine::Ref<engine::Text> _errorText;
  // Says what became of the last mail: ready in the mail app, or where it was written.
  engine::Ref<engine::Text> _sentText;
  // Set by OnValueChengeToggle; neither the subject nor the body reads it.
  int _nowSelectToggleIndex = 0;
  // Position in the category list, kept across Initialize. It follows the player's choice only
  // when ChangeDropDown is called.
  int _dropDownIndex = 0;

  static constexpr const char* MailDomain = "gmail.com";
  static constexpr float ErrorSeconds = 2;

  // The concrete screen's own class name (without its namespaces), which names its stored
  // recipient: two screens of different classes keep different addresses. Taken from the
  // object's type, so a subclass cannot inherit its parent's key by forgetting an override.
  std::string ClassName() const;
  virtual std::string MailAddressKey() const { return ClassName() + ".MailAddressKey"; }
  virtual std::string MailAddress() const;
  virtual void SetMailAddress(const std::string& address);
  virtual std::string TitleText() const = 0;
  virtual std::string DescriptionText() const = 0;
  virtual std::string ErrorText() const = 0;
  virtual std::string ExampleMailAddress() const = 0;
  virtual std::string GenerateId() const = 0;
  virtual std::string PublicId() const = 0;
  virtual std::string Caution() const = 0;
  virtual CategoryList Category() const = 0;

  virtual void Initialize();
  virtual void ErrorGmail();
  virtual void DelayProcess(float seconds, std::function<void()> action);
  // Must run as a coroutine, which DelayProcess starts on this component.
  virtual engine::Routine DelayProcessThread(float seconds, std::function<void()> action);
  virtual void OpenMailer();
  virtual void OnValueChangedDropDown(int) {}
  virtual void OnValueChangedInputField(const std::string&) {}
  // Both overloads share one name, so a subclass that overrides one hides the other unless it adds
  // a using declaration.
  virtual void SetDropDown() { SetDropDown(Category()); }
  virtual void SetDropDown(const CategoryList& category);
  virtual void ChangeDropDown();
  void OnValueChengeToggle(int index) { _nowSelectToggleIndex = index; }

  std::string Subject() const;
  std::string Body(const std::string& address) const;

 protected:
  // Runs at each enabling, not just the first, so a reopened screen gets fresh texts and a hidden
  // error.
  void OnEnable() override { Initialize(); }

 private:
  std::string Caption() const;
};

}  // namespace Tarvo

class ContactManagerSample : public engine::Cloneable<ContactManagerSample, Tarvo::ContactManagerBase> {
 public:
  std::string TitleText() const override { return "お問い合わせ"; }
  std::string DescriptionText() const override {
    return "※未反映商品のお客様は\n購入した商品の再タップをお試しください。";
  }
  std::string ErrorText() const override { return "Gmailアドレスを入力してください！"; }
  std::string ExampleMailAddress() const override;
  std::string GenerateId() const override { return "GenerateId"; }
  std::string PublicId() const override { return "PublicId"; }
  std::string Caution() const override { return "--------- 以下の内容はそのままで ---------"; }
  CategoryList Category() const override;

  void RemapReferences(const engine::CloneMap& map) override;
};
