// The store-update prompt: when the back-end announces a newer version than the one running
// (server settings row 1), a dialog invites the player to the app's store page. A forced
// announcement hides the close button.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"

class MarketInduction : public engine::Component {
 public:
  // What the back-end announced, for the run (nothing here is stored). Absent texts stay
  // absent: an announcement without a version is never newer.
  static inline std::optional<std::string> ServerAppVer = std::string("1.0.0");
  static inline std::optional<std::string> ServerAppTitle, ServerAppTitleEn;
  static inline std::optional<std::string> ServerAppMessage, ServerAppMessageEn;
  static inline int ServerAppShow = 0;
  static inline int ServerAppForce = 0;
  static inline int ServerAppVerLower = 0;
  // Armed by DataSet, consumed by the next frame's check.
  static inline bool ShowStart = false;
  // The dialog opens at most once a run.
  static inline bool ShowFlg = false;
  static inline bool MarketUpdateFlg = false;

  engine::Ref<engine::GameObject> dialogObject;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> titleSubText;

  // Keeps the announcement and arms the check of the next frame.
  static void DataSet(const std::optional<std::string>& serverAppVer, const std::optional<std::string>& serverAppMessage,
                      const std::optional<std::string>& serverAppMessageEn,
                      const std::optional<std::string>& serverAppTitle,
                      const std::optional<std::string>& serverAppTitleEn, int serverAppShow, int serverAppVerLower,
                      int serverAppForce);
  // Back to the state of a fresh run (tests).
  static void ResetStatics();

  void DialogCheck();
  // The update button: the store page; the dialog stays open.
  void YesButton();
  // The close button.
  void NoButton();

 protected:
  void Update() override;
};
