// One row of the ad list: which network view a spot shows, how often, and for which languages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servicekit/records/wire.h"

namespace Tarvo::Ad {

struct AdDto {
  int32_t id = 0;
  int32_t spot = 0;
  int32_t type = 0;
  bool active = false;
  int32_t percent = 0;
  int32_t reward = 0;
  std::optional<std::string> language;
  // The language filter's verdict, worked out once per row on first use.
  std::optional<bool> _judgeLanguage;

  // Whether the row serves the device's system language; kept in _judgeLanguage after the
  // first call. Defined by the game's service kit (servicekit/ad_dto.cpp), not by the back-end.
  bool JudgeLanguage();
  // The filter itself: language is a comma-separated list of entries, languageName the system
  // language as the engine spells it ("Japanese").
  static bool JudgeLanguage(const std::optional<std::string>& language, std::string_view languageName);
};

struct AdDtoFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const AdDto& v) {
    p.pack_array(5);
    p.pack(v.spot);
    p.pack(v.type);
    p.pack(v.active);
    p.pack(v.percent);
    p.pack(v.language);
  }
  static void Deserialize(const msgpack::object& o, AdDto& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.spot);
    e.Read(1, v.type);
    e.Read(2, v.active);
    e.Read(3, v.percent);
    e.Read(4, v.language);
  }
};

}  // namespace Tarvo::Ad

TARVO_WIRE_FORMATTER(Tarvo::Ad::AdDto, Tarvo::Ad::AdDtoFormatter)
