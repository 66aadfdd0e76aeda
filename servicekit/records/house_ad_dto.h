// One house-ad creative served by our own back-end: what the desktop ad network draws for a
// banner, an interstitial, a rewarded video or an app-open ad, and where a click leads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servicekit/records/wire.h"

namespace Tarvo::Ad {

// The ad formats a creative is made for; they travel as their integer values.
enum class HouseAdFormat : int32_t { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };

inline constexpr int32_t kHouseAdFormatCount = 4;

inline bool KnownHouseAdFormat(HouseAdFormat format) {
  auto value = static_cast<int32_t>(format);
  return value >= 0 && value < kHouseAdFormatCount;
}

// "banner", "interstitial", "rewarded", "app-open".
inline std::string_view HouseAdFormatName(HouseAdFormat format) {
  switch (format) {
    case HouseAdFormat::Banner: return "banner";
    case HouseAdFormat::Interstitial: return "interstitial";
    case HouseAdFormat::Rewarded: return "rewarded";
    case HouseAdFormat::AppOpen: return "app-open";
  }
  return "unknown";
}

struct HouseAdDto {
  int32_t id = 0;
  HouseAdFormat format = HouseAdFormat::Banner;
  // The language the texts are written in, in lower case: "japanese" or "english". The game
  // shows the creatives of its text language.
  std::optional<std::string> language;
  std::optional<std::string> title;
  std::optional<std::string> body;
  // "#RRGGBB" colours of the panel and its texts, or a picture (asset name) drawn instead.
  std::optional<std::string> backgroundColor;
  std::optional<std::string> textColor;
  std::optional<std::string> imageName;
  // Always an http(s) address.
  std::optional<std::string> clickUrl;
  // Seconds a rewarded ad must stay open before its reward; 0 for the other formats.
  int32_t rewardSeconds = 0;
};

struct HouseAdDtoFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const HouseAdDto& v) {
    p.pack_array(10);
    p.pack(v.id);
    p.pack(static_cast<int32_t>(v.format));
    p.pack(v.language);
    p.pack(v.title);
    p.pack(v.body);
    p.pack(v.backgroundColor);
    p.pack(v.textColor);
    p.pack(v.imageName);
    p.pack(v.clickUrl);
    p.pack(v.rewardSeconds);
  }
  static void Deserialize(const msgpack::object& o, HouseAdDto& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    int32_t format = 0;
    e.Read(0, v.id);
    e.Read(1, format);
    e.Read(2, v.language);
    e.Read(3, v.title);
    e.Read(4, v.body);
    e.Read(5, v.backgroundColor);
    e.Read(6, v.textColor);
    e.Read(7, v.imageName);
    e.Read(8, v.clickUrl);
    e.Read(9, v.rewardSeconds);
    // A format this build does not know is kept as it came (see KnownHouseAdFormat), so a newer
    // back-end cannot break the whole list; it must never pass for a banner.
    v.format = static_cast<HouseAdFormat>(format);
  }
};

}  // namespace Tarvo::Ad

TARVO_WIRE_FORMATTER(Tarvo::Ad::HouseAdDto, Tarvo::Ad::HouseAdDtoFormatter)
