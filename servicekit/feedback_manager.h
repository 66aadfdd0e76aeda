// The feedback form: the player picks a category and types the name part of their address at
// the public mail service; send opens a prepared mail to the support address, with a category
// template and the lines support needs to find the player (ids, version, device).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_input_field.h"
#include "servicekit/mail_delivery.h"

class FeedBackManager : public engine::Cloneable<FeedBackManager> {
 public:
  static constexpr const char* MailAddressKey = "ContactManager.MailAddressKey";
  static constexpr const char* MailAddressDfault = "chess-support@example.com";
  static constexpr const char* ExampleGmail = "example@gmail.com";
  // The public mail service whose addresses the form takes: the player types what comes
  // before the "@".
  static constexpr const char* MailDomain = "gmail.com";
  static constexpr const char* NEW_LINE_STRING = "\n";
  static constexpr const char* CAUTION_STATEMENT_BAR = "---------";
  static constexpr float ErrorSeconds = 2;

  engine::Ref<engine::Dropdown> dropdown;
  engine::Ref<engine::InputField> gmailInputField;
  engine::Ref<engine::Text> defaultLabel;
  engine::Ref<engine::Text> errorLabel;
  // Says what became of the last mail: ready in the mail app, or where it was written.
  engine::Ref<engine::Text> sentLabel;
  engine::Ref<engine::GameObject> mailObject;
  std::vector<std::string> popUpList;
  std::vector<std::string> descriptionList;
  int dropDownIndex = 0;
  int nowSelectToggleIndex = 0;

  static std::string MailAddress();
  static void SetMailAddress(const std::string& address);

  void SetText();
  void DropDownSet();
  void DropDownChange();
  void OnValueChengeToggle(int index);
  void OnValueChangedDropDown(int) {}
  void OnValueChangedInputField(const std::string&) {}
  void GmailError();
  void OpenMailer();

  // The mail's subject and body for the completed address (what OpenMailer sends).
  std::string Subject() const;
  std::string Body(const std::string& address) const;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;

 private:
  engine::Routine HideErrorLater();
  std::string Caption() const;

  engine::Coroutine gmailErrorRoutine;
};

namespace Tarvo {

// The seven lines after a mail's template that tell support who wrote (shared by both forms).
std::string DiagnosticLines(const std::string& address, const std::string& publicId, const std::string& generateId);

// The name part of a typed address: the text before the first "@", the whole text without one;
// nullopt when it begins with "@".
std::optional<std::string> MailName(const std::string& typed);

// Shows on label, in the player's language, what became of a mail; nothing without a label.
void ShowDelivery(engine::Text* label, const MailDelivery::Result& result);
// Hides the report of an earlier mail.
void HideDelivery(engine::Text* label);

}  // namespace Tarvo
