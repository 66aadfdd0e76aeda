/*
 * Connects the campaign list to the scene. The dialog component starts the fetch, and when the
 * reply arrives it judges its spot, fills in the texts and opens the dialog; the yes button then
 * records the answer and opens the link. A controller keeps both the list it judged and the row
 * chosen, since the later steps work on that row.
 */
#include "servicekit/incentive_controller.h"

#include "frame/debug.h"
#include "frame/widgets/dialog_display.h"
#include "platform/engine/application.h"

namespace Tarvo {

void IncentiveController::OnEnable() {
  if (_onEnable) Judge();
}

bool IncentiveController::Judge() {
  auto incentive = Incentive::DefaultIncentive();
  // Before the rows arrive this returns false without telling the listeners.
  if (!incentive || !incentive->IncentiveDtoList() || incentive->IncentiveDtoList()->empty()) return false;
  _incentiveDto.reset();
  // Holds the judged list, so replacing the default later does not take it away from Last.
  _incentive = incentive;
  return _incentive->Judge(_spot, _incentiveDto, _incentiveEventList, this);
}

void IncentiveController::Last() {
  if (_incentive && _incentiveDto) _incentive->Last(_incentiveDto);
}

void IncentiveController::OpenUrl() {
  if (!_incentiveDto || !_incentiveDto->url || _incentiveDto->url->empty()) return;
  engine::Application::OpenURL(*_incentiveDto->url);
}

}  // namespace Tarvo

void IncentiveManager2::Start() {
  // The reply can come after this component is gone, so the callback holds a handle and tests it
  // before the call.
  engine::Ref<IncentiveManager2> self(this);
  Tarvo::Incentive::SetDefaultIncentive(
      [self](const Tarvo::IncentiveJson& reply) {
        if (self) self->DefaultSet(reply);
      },
      nullptr);
}

void IncentiveManager2::DefaultSet(const Tarvo::IncentiveJson&) {
  // The reply itself is not needed: its rows are in the default list before this callback runs.
  if (Judge()) ShowDilog(this);
}

void IncentiveManager2::ShowDilog(Tarvo::IncentiveController* ic) {
  if (!ic || !ic->GetIncentiveDto()) return;
  const Tarvo::IncentiveDto& row = *ic->GetIncentiveDto();
  // An absent text is written as empty, so wording from the scene or an earlier row does not
  // remain.
  if (titleText) titleText->SetText(row.title.value_or(""));
  if (messageText) messageText->SetText(row.message.value_or(""));
  if (yesButtonText) yesButtonText->SetText(row.textOk.value_or(""));
  if (noButtonText) noButtonText->SetText(row.textNg.value_or(""));
  dialog_display::Open(incentiveDialog.get());
}

void IncentiveManager2::Yes() {
  // The answer is stored before the link is opened, which may take the player out of the app. A
  // row without a link just closes the dialog.
  Last();
  OpenUrl();
  dialog_display::Close(incentiveDialog.get());
}

void IncentiveManager2::No() { dialog_display::Close(incentiveDialog.get()); }

// Points a clone's references at its own copies, so a new reference field needs a line here too.
void IncentiveManager2::RemapReferences(const engine::CloneMap& map) {
  map.Remap(incentiveDialog);
  map.Remap(titleText);
  map.Remap(messageText);
  map.Remap(yesButtonText);
  map.Remap(noButtonText);
}

void IncentiveSample::Start() {
  engine::Ref<IncentiveSample> self(this);
  _incentive = std::make_shared<Tarvo::Incentive>(
      [self](const Tarvo::IncentiveJson& reply) {
        if (self) self->Success(reply);
      },
      [self] {
        if (self) self->Failure();
      });
}

void IncentiveSample::Success(const Tarvo::IncentiveJson& incentiveJson) {
  if (!incentiveJson.incentiveList) Debug::Log("incentiveJson.incentiveList == null");
  else if (incentiveJson.incentiveList->empty()) Debug::Log("incentiveJson.incentiveList.Count == null");
  std::optional<Tarvo::IncentiveDto> chosen;
  // Judges for real, so running the sample moves the stored counters of spot 1.
  bool verdict = _incentive->Judge(1, chosen);
  std::string line = chosen ? std::to_string(chosen->id) + " : " + (verdict ? "True" : "False") : "incentiveDto : null";
  Debug::Log(line + _incentive->ToStringAll());
}

void IncentiveSample::Failure() { Debug::Log("Incentive.SetDefaultIncentive : Failure"); }
