// Reply of "/Ad/GetHouseAds": the active house-ad creatives.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servicekit/records/house_ad_dto.h"
#include "servicekit/records/message_pack_object_base.h"

namespace Tarvo::Ad {

struct HouseAdJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  HouseAdJson() = default;
  // Passes an empty error text rather than none: Succeeded is true either way, but element 0 then
  // travels as an empty string, where a default-built record sends nil.
  explicit HouseAdJson(std::vector<std::optional<HouseAdDto>> rows)
      : MessagePackObjectBase(std::string()), houseAdList(std::move(rows)) {}

  std::optional<std::vector<std::optional<HouseAdDto>>> houseAdList;
};

struct HouseAdJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const HouseAdJson& v) {
    p.pack_array(2);
    p.pack(v.error);
    p.pack(v.houseAdList);
  }
  // Reading keeps that difference, and a missing or nil element 1 leaves houseAdList absent.
  static void Deserialize(const msgpack::object& o, HouseAdJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.houseAdList);
  }
};

}  // namespace Tarvo::Ad

TARVO_WIRE_FORMATTER(Tarvo::Ad::HouseAdJson, Tarvo::Ad::HouseAdJsonFormatter)
