/*
 * Decides whether to show the store-update dialog and fills in its texts. DataSet leaves the
 * announcement in static fields and arms ShowStart; the next Update disarms it and runs
 * DialogCheck once. The buttons then end the pending state that DialogCheck set.
 */
#include "servicekit/market_induction.h"

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/application.h"
#include "servicekit/application_extensions.h"
#include "servicekit/store_link.h"

void MarketInduction::DataSet(const std::optional<std::string>& serverAppVer,
                              const std::optional<std::string>& serverAppMessage,
                              const std::optional<std::string>& serverAppMessageEn,
                              const std::optional<std::string>& serverAppTitle,
                              const std::optional<std::string>& serverAppTitleEn, int serverAppShow,
                              int serverAppVerLower, int serverAppForce) {
  ServerAppVer = serverAppVer;
  ServerAppMessage = serverAppMessage;
  ServerAppMessageEn = serverAppMessageEn;
  ServerAppTitle = serverAppTitle;
  ServerAppTitleEn = serverAppTitleEn;
  ServerAppShow = serverAppShow;
  ServerAppVerLower = serverAppVerLower;
  ServerAppForce = serverAppForce;
  // Set last, once the fields are filled. A later announcement arms the check again and refreshes
  // the texts, though ShowFlg keeps the dialog from being opened again.
  ShowStart = true;
}

void MarketInduction::ResetStatics() {
  ServerAppVer = std::string("1.0.0");
  ServerAppTitle.reset();
  ServerAppTitleEn.reset();
  ServerAppMessage.reset();
  ServerAppMessageEn.reset();
  ServerAppShow = ServerAppForce = ServerAppVerLower = 0;
  ShowStart = ShowFlg = MarketUpdateFlg = false;
}

void MarketInduction::Update() {
  if (!ShowStart) return;
  ShowStart = false;
  DialogCheck();
}

void MarketInduction::DialogCheck() {
  bool japanese = SaveData::Japanese();
  // The texts are set whether or not the dialog opens; an absent one shows as empty.
  if (titleText) titleText->SetText((japanese ? ServerAppTitle : ServerAppTitleEn).value_or(""));
  if (titleSubText) titleSubText->SetText((japanese ? ServerAppMessage : ServerAppMessageEn).value_or(""));
  // Opening needs a first showing, a show value of exactly 1 and a comparison result of 1 for the
  // announced version against the running one.
  if (!ShowFlg && ServerAppShow == 1 &&
      Tarvo::ApplicationExtensions::CompareVersion(ServerAppVer, engine::Application::version()) == 1) {
    if (dialogObject) dialogObject->SetActive(true);
    ShowFlg = true;
    MarketUpdateFlg = true;
    Debug::Log("更新あり");
  } else {
    Debug::Log("更新なし");
  }
  // Runs in both cases: a force value of 0 shows the close button, any other hides it.
  if (closeButton) closeButton->SetActive(ServerAppForce == 0);
}

void MarketInduction::YesButton() {
  Tarvo::StoreLink::Open(SaveData::MarketURL());
  MarketUpdateFlg = false;
}

void MarketInduction::NoButton() {
  // This hides the object that holds the component, which need not be dialogObject.
  gameObject()->SetActive(false);
  MarketUpdateFlg = false;
}
