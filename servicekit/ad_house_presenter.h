// Draws house ads in the game's own window, above everything else: a strip at the bottom for a
// banner, a full-screen panel with a close button for the other formats, and for a rewarded ad a
// countdown to the reward. Each ad is an engine canvas with a very high sort order, kept across
// scene loads, so the ordinary UI renderer draws it and a player (or a test) closes it by its
// button. The network's calls come on the SDK's thread; the presenter builds and takes down its
// canvases on the main loop only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/sdk/ad_network.h"

namespace Tarvo::Ad {

// Height of the banner strip in the presenter's 1080x1920 canvas (a 60 dp banner on a phone).
inline constexpr float kBannerStripHeight = 150;

class HouseAdPresenter : public std::enable_shared_from_this<HouseAdPresenter> {
 public:
  static constexpr int kSortingOrder = 32000;
  // Object names, for tests and the player's hand.
  static constexpr const char* kCanvasName = "House Ad";
  static constexpr const char* kCloseButton = "House Ad Close";
  static constexpr const char* kClickArea = "House Ad Link";
  static constexpr const char* kCountdown = "House Ad Countdown";

  // Told on the main loop when an ad was seen or clicked (the house network reports it).
  std::function<void(const sdk::Creative&)> onImpression;
  std::function<void(const sdk::Creative&)> onClick;
  // The game's text language, and the creative of a format for a language (none when there is
  // none): an ad filled before the player switched languages is shown, and a banner on the
  // screen redrawn, in the language of the moment. Main loop only.
  std::function<std::string()> language;
  std::function<std::optional<sdk::Creative>(sdk::AdFormat, const std::string&)> creativeFor;

  // From any thread.
  void Present(const sdk::Presentation& presentation, std::shared_ptr<sdk::PresentationEvents> events);
  void Dismiss(long presentationId);

  // Only web links open: a creative's link is outside input.
  static bool OpenableLink(const std::string& url);

 private:
  void Build(const sdk::Presentation& presentation, std::shared_ptr<sdk::PresentationEvents> events);
  void TakeDown(long presentationId);
  void Clicked(const sdk::Creative& creative, const std::shared_ptr<sdk::PresentationEvents>& events);
  // The creative to show for a presentation in the current language.
  sdk::Creative InCurrentLanguage(const sdk::Creative& creative, sdk::AdFormat format) const;

  std::map<long, engine::Ref<engine::GameObject>> shown_;  // main loop only
};

}  // namespace Tarvo::Ad
