/*
 * Fills a contact form with the texts a concrete screen supplies and turns the player's input into
 * a support mail. Enabling the component runs Initialize, which resets the hint and the delivery
 * text and rebuilds the category list. OpenMailer checks the typed address, builds the subject and
 * body from the selected category and passes them to MailDelivery. The dropdown's caption is what
 * links a selection to its template.
 */
#include "servicekit/contact_manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/application.h"
#include "platform/store/prefs.h"
#include "servicekit/feedback_manager.h"
#include "servicekit/mail_delivery.h"

namespace Tarvo {

// Gives the last part of the object's dynamic type name, or of the raw type name when demangling
// fails. The default preference key is built from it, so renaming a screen's class makes it stop
// finding its stored address.
std::string ContactManagerBase::ClassName() const {
  std::string name = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                   std::free);
  if (status == 0 && readable) name = readable.get();
  // The last component of "shop::(anonymous namespace)::SupportContact".
  if (size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

std::string ContactManagerBase::MailAddress() const {
  return store::Prefs::GetString(MailAddressKey(), _mailAddressDfault);
}

void ContactManagerBase::SetMailAddress(const std::string& address) {
  store::Prefs::SetString(MailAddressKey(), address);
}

void ContactManagerBase::Initialize() {
  if (_titleText) _titleText->SetText(TitleText());
  if (_descriptionText) _descriptionText->SetText(DescriptionText());
  if (_exampleMailAddressText) _exampleMailAddressText->SetText(ExampleMailAddress());
  if (_errorText) {
    _errorText->SetText(ErrorText());
    _errorText->gameObject()->SetActive(false);
  }
  HideDelivery(_sentText.get());
  SetDropDown(Category());
}

void ContactManagerBase::SetDropDown(const CategoryList& category) {
  if (!_dropdown) return;
  _dropdown->ClearOptions();
  std::vector<std::string> names;
  for (const auto& [name, text] : category) names.push_back(name);
  _dropdown->AddOptions(names);
  // The selection survives a rebuild only while it fits the new list: with two categories, index 1
  // stays and index 2 becomes 0.
  if (_dropDownIndex < 0 || _dropDownIndex >= static_cast<int>(names.size())) _dropDownIndex = 0;
  // Set without notifying, so that a rebuild does not count as a choice by the player.
  _dropdown->SetValueWithoutNotify(_dropDownIndex);
  if (engine::Text* caption = _dropdown->captionText())
    caption->SetText(names.empty() ? std::string() : names[_dropDownIndex]);
}

void ContactManagerBase::ChangeDropDown() {
  if (_dropdown) _dropDownIndex = _dropdown->value();
}

void ContactManagerBase::ErrorGmail() {
  // While the hint shows, a further error leaves its time as it is.
  if (!_errorText || _errorText->gameObject()->activeSelf()) return;
  _errorText->gameObject()->SetActive(true);
  // The delayed step holds its own reference and tests it, since the text may be destroyed during
  // the wait.
  engine::Ref<engine::Text> hint = _errorText;
  DelayProcess(ErrorSeconds, [hint] {
    if (hint) hint->gameObject()->SetActive(false);
  });
}

void ContactManagerBase::DelayProcess(float seconds, std::function<void()> action) {
  StartCoroutine(DelayProcessThread(seconds, std::move(action)));
}

// The action is taken by value, so the coroutine keeps its own copy across the wait. An empty
// action ends it at once.
engine::Routine ContactManagerBase::DelayProcessThread(float seconds, std::function<void()> action) {
  if (!action) co_return;
  co_await engine::WaitForSeconds(seconds);
  action();
}

// Prefers the text on display; without a caption text it reads the selected option, and an index
// out of range gives an empty string.
std::string ContactManagerBase::Caption() const {
  if (!_dropdown) return "";
  if (engine::Text* caption = _dropdown->captionText()) return caption->text();
  const auto& options = _dropdown->options();
  int i = _dropdown->value();
  return i >= 0 && i < static_cast<int>(options.size()) ? options[i].text : std::string();
}

// With the caption "その他" the subject is the product name followed by " 【その他】".
std::string ContactManagerBase::Subject() const {
  std::string subject = engine::Application::productName();
  if (_dropdown) subject += " 【" + Caption() + "】";
  return subject;
}

std::string ContactManagerBase::Body(const std::string& address) const {
  std::string templateText;
  if (_dropdown) {
    const std::string caption = Caption();
    for (const auto& [name, text] : Category()) {
      // The first category with this name wins; when none matches, the template stays empty and
      // the body starts with blank lines.
      if (name == caption) {
        templateText = text;
        break;
      }
    }
  }
  // The device's own line separator; a line feed on every platform the game runs on.
  const std::string nl = "\n";
  return templateText + nl + nl + Caution() + nl + nl + DiagnosticLines(address, PublicId(), GenerateId());
}

void ContactManagerBase::OpenMailer() {
  HideDelivery(_sentText.get());
  if (!_gmailInputField || !_exampleMailAddressText) {
    ErrorGmail();
    return;
  }
  const std::string typed = _gmailInputField->text();
  // An untouched example text counts as no input.
  if (typed.empty() || typed == _exampleMailAddressText->text()) {
    ErrorGmail();
    return;
  }
  auto name = MailName(typed);
  if (!name) {
    ErrorGmail();
    return;
  }
  const std::string address = *name + "@" + MailDomain;
  _gmailInputField->SetText(address);
  const std::string to = MailAddress();
  if (to.empty()) return;
  ShowDelivery(_sentText.get(), MailDelivery::Send(to, Subject(), Body(address)));
}

}  // namespace Tarvo

std::string ContactManagerSample::ExampleMailAddress() const {
  return std::string("例:") + FeedBackManager::ExampleGmail;
}

// Each first text is both the dropdown label and the key Body searches for, so two categories must
// not share one.
ContactManagerSample::CategoryList ContactManagerSample::Category() const {
  return {{"バグ報告", "どのようなバグですか？\n・\n\nどのタイミングで発生しましたか？\n・\n\nその他ご自由に入力してください。\n・"},
          {"その他", "ご自由に入力してください。\n・"}};
}

void ContactManagerSample::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_dropdown);
  map.Remap(_gmailInputField);
  map.Remap(_titleText);
  map.Remap(_descriptionText);
  map.Remap(_exampleMailAddressText);
  map.Remap(_errorText);
}
