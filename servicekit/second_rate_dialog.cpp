/*
 * Steps the player through a chain of panels, each button hiding its own panel and showing the
 * next. Initialize is the guarded entry and records in the store that the flow has opened. From
 * dialog1 the path goes to rateDialog, or to dialog2 and, once a comment is entered, to dialog3.
 * The comment leaves through the replaceable SendFeedback function, and no panel waits for the
 * reply.
 */
#include "servicekit/second_rate_dialog.h"

#include "platform/engine/application.h"
#include "platform/store/prefs.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

namespace {

// An unset or destroyed panel is skipped, so the flow still runs without it.
void SetActive(engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The back-end's feedback action; the REST client logs a failure, and nothing else waits on it.
void PostFeedback(const std::string& generateId, int type, const std::string& comment, const std::string& appVer) {
  using Tarvo3::Mvc::Core::MessagePackObjectBase;
  using Tarvo3::Mvc::Core::RestRequest;
  RestRequest::Dictionary form = {
      {"generate_id", generateId}, {"type", std::to_string(type)}, {"comment", comment}, {"app_ver", appVer}};
  // The base record is enough, as only the reply's error text matters. It must be named because
  // null callbacks give the compiler no type to deduce.
  RestRequest::SendWebRequest<MessagePackObjectBase>(Tarvo::Url::FeedBack("Send"), form, nullptr, nullptr, 0);
}

}  // namespace

int SecondRateDialog::SecondAppRateFlg() { return store::Prefs::GetInt(SecondAppRateFlgSave, 0); }
void SecondRateDialog::SetSecondAppRateFlg(int v) { store::Prefs::SetInt(SecondAppRateFlgSave, v); }
int SecondRateDialog::FirstAppRateFlg() { return store::Prefs::GetInt(FirstAppRateFlgSave, 0); }
void SecondRateDialog::SetFirstAppRateFlg(int v) { store::Prefs::SetInt(FirstAppRateFlgSave, v); }
int SecondRateDialog::SecondAppRateCount() { return store::Prefs::GetInt(SecondAppRateCountSave, 0); }
void SecondRateDialog::SetSecondAppRateCount(int v) { store::Prefs::SetInt(SecondAppRateCountSave, v); }

// Returns a reference to one shared function, so assigning to it changes the sender for every
// dialog. An empty function turns sending off.
SecondRateDialog::FeedbackSender& SecondRateDialog::SendFeedback() {
  static FeedbackSender sender = PostFeedback;
  return sender;
}

bool SecondRateDialog::Initialize(int win) {
  if (win != 0 || ServerSecondRateUseFlg == 0 || SecondAppRateFlg() == 1) return false;
  // Set on opening, not on answering: a player who ignores the question is not asked again. A
  // second Initialize(0) therefore returns false while the flag stays 1.
  SetSecondAppRateFlg(1);
  SetActive(dialog1, true);
  return true;
}

void SecondRateDialog::DialogPositive1() {
  SetActive(dialog1, false);
  SetActive(rateDialog, true);
}

void SecondRateDialog::Dialognegative1() {
  SetActive(dialog1, false);
  SetActive(dialog2, true);
}

void SecondRateDialog::DialogPositive2() {
  // With no text, dialog2 stays open and nothing is sent. Spaces alone count as text.
  if (!inputField || inputField->text().empty()) return;
  SetActive(dialog2, false);
  SetActive(dialog3, true);
  if (auto& send = SendFeedback())
    send(Tarvo::User::GenerateId(), 0, inputField->text(), engine::Application::version());
}

// Ends the flow without sending anything or showing dialog3.
void SecondRateDialog::Dialognegative2() { SetActive(dialog2, false); }

void SecondRateDialog::DialogPositive3() { SetActive(dialog3, false); }

// Opens the first question directly, past Initialize's checks and without touching the stored
// flag.
void SecondRateDialog::DialogDebugButton() { SetActive(dialog1, true); }
