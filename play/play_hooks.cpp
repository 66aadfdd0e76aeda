/*
 * Fills a hook set with defaults, where ads, analytics, the online link and video do nothing while
 * uploads and texts get working classes, and shares one set built on the first call to Current.
 */
#include "play/play_hooks.h"

#include "frame/localization.h"
#include "play/record_uploader.h"

std::string PlayTexts::GetText(const std::string& key) const { return Localization::GetText(key); }

PlayHooks::PlayHooks()
    : resultAd(std::make_shared<ResultAdPlacement>()),
      resultAdKnightTour(std::make_shared<ResultAdPlacement>()),
      uploader(std::make_shared<RestRecordUploader>()),
      analytics(std::make_shared<PlayAnalytics>()),
      online(std::make_shared<OnlinePlayLink>()),
      texts(std::make_shared<PlayTexts>()),
      video(std::make_shared<RewardedVideo>()) {}

PlayHooks& PlayHooks::Current() {
  static PlayHooks hooks;
  return hooks;
}
