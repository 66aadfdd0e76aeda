/*
 * Turns ad formats and error codes into readable text and computes the size of an anchored banner.
 * AdsSdk builds its throttle keys from the format names, so two formats must not share a name.
 */
#include "platform/sdk/ad_types.h"

#include <algorithm>

namespace sdk {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
  }
  return "?";
}

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::InternalError: return "internal error";
    case AdErrorCode::InvalidRequest: return "invalid request";
    case AdErrorCode::NetworkError: return "network error";
    case AdErrorCode::NoFill: return "no fill";
    case AdErrorCode::Timeout: return "time-out";
    case AdErrorCode::TooManyRequests: return "too many requests";
    case AdErrorCode::AlreadyUsed: return "already used";
    case AdErrorCode::NotReady: return "not ready";
    case AdErrorCode::PresentationFailed: return "presentation failed";
  }
  return "?";
}

std::string AdError::ToString() const {
  std::string s = AdErrorCodeName(code);
  if (!message.empty()) s += ": " + message;
  return s;
}

AdSize AdSize::AnchoredAdaptive(int width, Orientation orientation) {
  // A negative width counts as 0. In portrait, 320 gives 320 / 8 = 40, raised to 50; 600 gives 75;
  // 800 gives 100, cut to 90.
  int w = std::max(width, 0);
  // Landscape screens are short: the banner stays at the phone height there.
  int h = orientation == Orientation::Landscape ? 50 : std::clamp(w / 8, 50, 90);
  return AdSize{w, h, true};
}

}  // namespace sdk
