// The values the ads stand-in passes around: formats, errors, creatives, rewards, banner sizes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sdk {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

enum class AdErrorCode {
  InternalError,
  InvalidRequest,
  NetworkError,
  NoFill,
  Timeout,          // the load time limit passed without an answer
  TooManyRequests,  // the unit failed a moment ago; no request was made
  AlreadyUsed,      // a full-screen ad is shown once
  NotReady,         // shown before it was loaded, after it was destroyed, or after shutdown
  PresentationFailed,
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  std::string ToString() const;  // "<code name>: <message>"
};
const char* AdErrorCodeName(AdErrorCode code);

// What a network hands back for a filled request; what it holds is up to the network (a house
// ad's picture, texts and link, a scripted test marker).
struct Creative {
  std::string id;
  std::string network;  // filled in by the SDK from the network's name
  std::string title;
  std::string body;
  std::string imageUrl;
  std::string clickUrl;
  double rewardAmount = 0;
  std::string rewardType;
  std::int64_t paidValueMicros = 0;
  std::string currencyCode = "USD";
  std::map<std::string, std::string> extras;
};

struct Reward {
  std::string type;
  double amount = 0;
};

// An impression's revenue, in millionths of the currency unit.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

enum class Orientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;
  bool operator==(const AdSize&) const = default;
  // The anchored adaptive banner for a screen width: about an eighth of the width in height,
  // kept between a phone banner's 50 and a tablet's 90.
  static AdSize AnchoredAdaptive(int width, Orientation orientation);
};

// What the app adds to a load; the stand-in keeps it and hands it to the network.
struct AdRequest {
  std::map<std::string, std::string> extras;
  std::string contentUrl;
};

}  // namespace sdk
