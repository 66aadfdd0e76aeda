#include "servicekit/feedback_manager.h"

#include <algorithm>

#include "frame/debug.h"
#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "platform/store/prefs.h"
#include "servicekit/mail_delivery.h"
#include "servicekit/user.h"

namespace Tarvo {

// Each entry ends with its own line feed, the last included, so text added after the result starts
// on a new line.
std::string DiagnosticLines(const std::string& address, const std::string& publicId, const std::string& generateId) {
  std::string lines;
  lines += "Gmail    : " + address + "\n";
  // An empty public id is written as "null", so the line is still there when the player has none.
  lines += publicId.empty() ? std::string("ID       : null \n") : "ID       : " + publicId + "\n";
  lines += "UserID   : " + generateId + "\n";
  lines += "Ver      : " + engine::Application::version() + "\n";
  lines += "OS       : " + engine::SystemInfo::operatingSystem() + "\n";
  lines += "Device   : " + engine::SystemInfo::deviceModel() + "\n";
  lines += "Language : " + SystemLanguageName() + "\n";
  return lines;
}

// "anna@x@y" gives "anna" and "@x" gives nullopt. An empty text comes back as an empty name, not
// nullopt, so callers test for empty input first.
std::optional<std::string> MailName(const std::string& typed) {
  size_t at = typed.find('@');
  if (at == 0) return std::nullopt;
  return at == std::string::npos ? typed : typed.substr(0, at);
}

void ShowDelivery(engine::Text* label, const MailDelivery::Result& result) {
  if (!label) return;
  switch (result.kind) {
    case MailDelivery::Result::Kind::Opened:
      label->SetText(Localization::GetText("fb5"));
      break;
    case MailDelivery::Result::Kind::Written:
      label->SetText(Localization::GetText("fb6") + "\n" + result.path.string());
      break;
    case MailDelivery::Result::Kind::Failed:
      label->SetText(Localization::GetText("fb7"));
      break;
  }
  label->gameObject()->SetActive(true);
}

void HideDelivery(engine::Text* label) {
  if (label) label->gameObject()->SetActive(false);
}

}  // namespace Tarvo

std::string FeedBackManager::MailAddress() { return store::Prefs::GetString(MailAddressKey, MailAddressDfault); }

void FeedBackManager::SetMailAddress(const std::string& address) { store::Prefs::SetString(MailAddressKey, address); }

// The two lists are paired by position: "t77" goes with the template "t93", "t78" with "t95". They
// must be filled before DropDownSet, which reads the names.
void FeedBackManager::Start() {
  popUpList.push_back(Localization::GetText("t77"));
  popUpList.push_back(Localization::GetText("t78"));
  descriptionList.push_back(Localization::GetText("t93"));
  descriptionList.push_back(Localization::GetText("t95"));
  SetText();
  DropDownSet();
}

void FeedBackManager::SetText() {
  if (defaultLabel) defaultLabel->SetText(Localization::GetText("t91") + ExampleGmail);
  if (errorLabel) errorLabel->gameObject()->SetActive(false);
  Tarvo::HideDelivery(sentLabel.get());
}

// Sets the value without notifying, so filling the list does not count as a choice by the player.
// The caption is then written by hand, and is empty when there are no categories.
void FeedBackManager::DropDownSet() {
  if (!dropdown) return;
  dropdown->ClearOptions();
  dropdown->AddOptions(popUpList);
  // A remembered index the list no longer has falls back to the first category.
  if (dropDownIndex < 0 || dropDownIndex >= static_cast<int>(popUpList.size())) dropDownIndex = 0;
  dropdown->SetValueWithoutNotify(dropDownIndex);
  if (engine::Text* caption = dropdown->captionText())
    caption->SetText(popUpList.empty() ? std::string() : popUpList[dropDownIndex]);
}

void FeedBackManager::DropDownChange() {
  if (dropdown) dropDownIndex = dropdown->value();
}

void FeedBackManager::OnValueChengeToggle(int index) {
  Debug::Log(std::to_string(index));
  nowSelectToggleIndex = index;
}

engine::Routine FeedBackManager::HideErrorLater() {
  co_await engine::WaitForSeconds(ErrorSeconds);
  if (errorLabel) errorLabel->gameObject()->SetActive(false);
}

void FeedBackManager::GmailError() {
  if (!errorLabel) return;
  errorLabel->gameObject()->SetActive(true);
  // Restarts the wait at each error. For errors at 0 and 1.5 seconds the label stays until 3.5;
  // without the stop, the first routine would hide it at 2.
  if (gmailErrorRoutine) StopCoroutine(gmailErrorRoutine);
  gmailErrorRoutine = StartCoroutine(HideErrorLater());
}

// Body looks this text up in popUpList, so the caption must stay equal to the category's name for
// its template to be found.
std::string FeedBackManager::Caption() const {
  if (!dropdown) return "";
  if (engine::Text* caption = dropdown->captionText()) return caption->text();
  const auto& options = dropdown->options();
  int i = dropdown->value();
  return i >= 0 && i < static_cast<int>(options.size()) ? options[i].text : std::string();
}

std::string FeedBackManager::Subject() const {
  std::string subject = engine::Application::productName();
  if (dropdown) subject += " 【" + Caption() + "】";
  return subject;
}

std::string FeedBackManager::Body(const std::string& address) const {
  std::string templateText;
  if (dropdown) {
    const std::string caption = Caption();
    auto found = std::find(popUpList.begin(), popUpList.end(), caption);
    size_t index = static_cast<size_t>(found - popUpList.begin());
    // Guards against a caption not in the list and against a category without a template; in both
    // cases the mail starts with an empty template.
    if (found != popUpList.end() && index < descriptionList.size()) templateText = descriptionList[index];
  }
  std::string body = templateText;
  body += std::string(NEW_LINE_STRING) + NEW_LINE_STRING;
  body += std::string(CAUTION_STATEMENT_BAR) + Localization::GetText("t92") + CAUTION_STATEMENT_BAR + NEW_LINE_STRING;
  body += NEW_LINE_STRING;
  body += Tarvo::DiagnosticLines(address, SaveData::PublicId(), Tarvo::User::GenerateId());
  return body;
}

void FeedBackManager::OpenMailer() {
  Tarvo::HideDelivery(sentLabel.get());
  if (!gmailInputField || !defaultLabel) {
    GmailError();
    return;
  }
  const std::string typed = gmailInputField->text();
  if (typed.empty() || typed == defaultLabel->text()) {
    GmailError();
    return;
  }
  auto name = Tarvo::MailName(typed);
  if (!name) {
    GmailError();
    return;
  }
  const std::string address = *name + "@" + MailDomain;
  gmailInputField->SetText(address);
  Tarvo::ShowDelivery(sentLabel.get(), Tarvo::MailDelivery::Send(MailAddress(), Subject(), Body(address)));
}

void FeedBackManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(dropdown);
  map.Remap(gmailInputField);
  map.Remap(defaultLabel);
  map.Remap(errorLabel);
  map.Remap(sentLabel);
  map.Remap(mailObject);
}
