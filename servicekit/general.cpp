#include "servicekit/general.h"

#include "frame/debug.h"
#include "frame/exit_dialog.h"
#include "frame/save_data.h"
#include "platform/store/prefs.h"
#include "servicekit/market_induction.h"
#include "servicekit/rate_dialog.h"
#include "servicekit/reply_limits.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"

namespace Tarvo {

void General::GetGeneralList(SuccessCallback success, FailureCallback failure) {
  using Tarvo3::Mvc::Core::RestRequest;
  RestRequest::FailureCallback onFailure;
  if (failure) onFailure = [failure = std::move(failure)](RestRequest::WebRequestPtr) { failure(); };
  RestRequest::SendWebRequest<GeneralJson>(Url::General("GetGeneralList"), RestRequest::Dictionary{},
                                           std::move(success), std::move(onFailure), 0);
}

}  // namespace Tarvo

namespace {

using Tarvo::GeneralDto;

// An absent text is kept absent in the store too (no key), not turned into an empty entry. An
// overlong one leaves the stored text as it was.
void StoreText(const char* key, const std::optional<std::string>& text) {
  if (!Tarvo::FitsReplyText(text, Tarvo::kMaxReplyTextLength, key)) return;
  if (text)
    store::Prefs::SetString(key, *text);
  else
    store::Prefs::DeleteKey(key);
}

void ApplyUpdateAnnouncement(const GeneralDto& row) {
  MarketInduction::DataSet(row.string1, row.string2, row.string3, row.string4, row.string5, row.int1, row.int3,
                           row.int4);
}

void ApplyRatingJapanese(const GeneralDto& row) {
  GeneralController::RateDialogShowCount = row.int1;
  GeneralController::RateDialogShowWin = row.int2;
  RateDialog::titleStringJP = row.string1;
  RateDialog::messageStringJP = row.string2;
  RateDialog::rateButtonStringJP = row.string3;
  RateDialog::laterButtonStringJP = row.string4;
  RateDialog::refuseButtonStringJP = row.string5;
}

void ApplyRatingEnglish(const GeneralDto& row) {
  RateDialog::titleStringUS = row.string1;
  RateDialog::messageStringUS = row.string2;
  RateDialog::rateButtonStringUS = row.string3;
  RateDialog::laterButtonStringUS = row.string4;
  RateDialog::refuseButtonStringUS = row.string5;
}

// The board view is a first default only: once one is stored, by the player or an earlier
// row, it stays. The online switches follow every fetch.
void ApplyPlayDefaults(const GeneralDto& row) {
  if (!SaveData::HasMode2D()) SaveData::SetMode2D(SaveData::Japanese() ? row.int1 == 0 : row.int2 == 0);
  // Online play is offered only to app versions below int3 (the upload's version code is 51).
  SaveData::SetDispNetPlay(row.int3 < 52);
  SaveData::SetGameSettingVSOnlineJp(row.int4 == 0);
  SaveData::SetGameSettingVSOnlineEn(row.int5 == 0);
}

void ApplyExitLink(const GeneralDto& row) {
  ExitDialog::SetServerUrlButtonUse2(row.int1);
  StoreText(ExitDialog::ServerButtonTitleString2Key, row.string1);
  StoreText(ExitDialog::ServerButtonUrlString2Key, row.string2);
  StoreText(ExitDialog::ServerButtonTitleStringEN2Key, row.string3);
}

}  // namespace

void GeneralController::Apply(const Tarvo::GeneralJson& reply) {
  if (!reply.generalList || reply.generalList->empty()) return;
  for (const auto& row : *reply.generalList) {
    if (!row) continue;
    switch (row->id) {
      case 1: ApplyUpdateAnnouncement(*row); break;
      case 2: ApplyRatingJapanese(*row); break;
      case 3: ApplyRatingEnglish(*row); break;
      case 5: ApplyPlayDefaults(*row); break;
      case 6: ApplyExitLink(*row); break;
      default: break;  // rows of other apps
    }
  }
  Debug::Log("アプリ情報チェック");
}

void GeneralController::Start() {
  if (Shown) return;
  Shown = true;
  Tarvo::General::GetGeneralList(&GeneralController::Apply, nullptr);
}

void GeneralSample::Start() {
  Tarvo::General::GetGeneralList([](const Tarvo::GeneralJson&) { Debug::Log("Success"); },
                                 [] { Debug::Log("Failure"); });
}
