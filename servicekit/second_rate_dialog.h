// The question after enough finished games: "Are you enjoying the game?" Yes leads to the
// rating dialog, no to a comment box whose text goes to the back-end as feedback, then thanks.
// Once opened it stays shut for good, unless the player chose "later" on the rating dialog.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_input_field.h"

class SecondRateDialog : public engine::Component {
 public:
  static constexpr const char* FirstAppRateFlgSave = "FirstAppRateFlgSave";
  static constexpr const char* SecondAppRateFlgSave = "SecondAppRateFlgSave";
  static constexpr const char* SecondAppRateCountSave = "SecondAppRateCountSave";

  // 0 keeps the flow closed.
  static inline int ServerSecondRateUseFlg = 1;

  // Stored without a save (the store saves on pause and quit).
  static int SecondAppRateFlg();
  static void SetSecondAppRateFlg(int v);
  static int FirstAppRateFlg();
  static void SetFirstAppRateFlg(int v);
  static int SecondAppRateCount();
  static void SetSecondAppRateCount(int v);

  // Sends the comment as feedback: user id, type, comment, app version.
  using FeedbackSender =
      std::function<void(const std::string& generateId, int type, const std::string& comment, const std::string& appVer)>;
  static FeedbackSender& SendFeedback();

  engine::Ref<engine::GameObject> dialog1, dialog2, dialog3, rateDialog;
  engine::Ref<engine::InputField> inputField;

  // win: the game's result when only wins open the flow, else 0 (a win). False, doing nothing,
  // for a result other than a win, with the flow switched off, or once it has opened.
  bool Initialize(int win);

  void DialogPositive1();
  void Dialognegative1();
  void DialogPositive2();
  void Dialognegative2();
  void DialogPositive3();
  void DialogDebugButton();
};
