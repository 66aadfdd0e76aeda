/*
 * Fills the dialog's texts in the player's language and records the answer given. Each of the
 * three answers changes the saved rating state, saves the preferences and then hides the dialog.
 * The texts are static, so they must be set before Awake runs; later changes do not reach the
 * widgets.
 */
#include "servicekit/rate_dialog.h"

#include "frame/save_data.h"
#include "platform/store/prefs.h"
#include "servicekit/second_rate_dialog.h"
#include "servicekit/store_link.h"

namespace {

// An unassigned widget is skipped.
void Show(engine::Ref<engine::Text>& widget, const std::optional<std::string>& text) {
  if (widget) widget->SetText(text.value_or(""));
}

}  // namespace

void RateDialog::ResetStatics() {
  for (auto* s : {&titleStringJP, &titleStringUS, &messageStringJP, &messageStringUS, &rateButtonStringJP,
                  &rateButtonStringUS, &laterButtonStringJP, &laterButtonStringUS, &refuseButtonStringJP,
                  &refuseButtonStringUS})
    s->reset();
  RateSelectFlg = false;
}

void RateDialog::Awake() {
  bool japanese = SaveData::Japanese();
  Show(titleText, japanese ? titleStringJP : titleStringUS);
  Show(messageText, japanese ? messageStringJP : messageStringUS);
  Show(rateButtonText, japanese ? rateButtonStringJP : rateButtonStringUS);
  Show(laterButtonText, japanese ? laterButtonStringJP : laterButtonStringUS);
  Show(refuseButtonText, japanese ? refuseButtonStringJP : refuseButtonStringUS);
}

// The store opens last, once the answer is saved and the dialog hidden.
void RateDialog::RatePositive() {
  SaveData::SetAppRateFlg(1);
  SecondRateDialog::SetFirstAppRateFlg(1);
  store::Prefs::Save();
  if (rateDialog) rateDialog->SetActive(false);
  RateSelectFlg = true;
  Tarvo::StoreLink::Open(SaveData::MarketURL());
}

// Sets the same rate flag as a positive answer, but leaves RateSelectFlg and the second dialog's
// flag alone.
void RateDialog::RateNegative() {
  SaveData::SetAppRateFlg(1);
  store::Prefs::Save();
  if (rateDialog) rateDialog->SetActive(false);
}

// Later: the count starts again and the gate opens, so the question comes back after as many
// more games.
void RateDialog::RateNeutral() {
  SaveData::SetAppRateCount(0);
  SecondRateDialog::SetSecondAppRateFlg(0);
  store::Prefs::Save();
  if (rateDialog) rateDialog->SetActive(false);
}
