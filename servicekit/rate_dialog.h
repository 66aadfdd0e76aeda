// The rating dialog: rate now (the store page), later (the question comes back after as many
// more games) or never. Its texts come from the server settings (rows 2 and 3) and are taken
// once, when the dialog first shows.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"

class RateDialog : public engine::Component {
 public:
  // Empty until the server settings set them; absent texts stay absent (shown empty).
  static inline std::optional<std::string> titleStringJP, titleStringUS;
  static inline std::optional<std::string> messageStringJP, messageStringUS;
  static inline std::optional<std::string> rateButtonStringJP, rateButtonStringUS;
  static inline std::optional<std::string> laterButtonStringJP, laterButtonStringUS;
  static inline std::optional<std::string> refuseButtonStringJP, refuseButtonStringUS;
  // The player went to the store in this run.
  static inline bool RateSelectFlg = false;

  engine::Ref<engine::Text> titleText, messageText, rateButtonText, laterButtonText, refuseButtonText;
  engine::Ref<engine::GameObject> rateDialog;

  // Back to a fresh run's texts (tests).
  static void ResetStatics();

  void RatePositive();
  void RateNegative();
  void RateNeutral();

 protected:
  // Awake, not Start: the texts are there in the very frame the dialog first shows.
  void Awake() override;
};
