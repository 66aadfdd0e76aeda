// Reply of "GetAdList", also kept in the store as the last list received.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "servicekit/records/ad_dto.h"
#include "servicekit/records/message_pack_object_base.h"

namespace Tarvo::Ad {

// Both constructors leave error absent, so a record built from rows counts as succeeded.
struct AdJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  AdJson() = default;
  explicit AdJson(std::vector<std::optional<AdDto>> rows) : adList(std::move(rows)) {}

  // Absent and empty differ on the wire: no list packs as nil, a list without rows as an empty
  // array.
  std::optional<std::vector<std::optional<AdDto>>> adList;
};

struct AdJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const AdJson& v) {
    p.pack_array(2);
    p.pack(v.error);
    p.pack(v.adList);
  }
  static void Deserialize(const msgpack::object& o, AdJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.adList);
  }
};

}  // namespace Tarvo::Ad

// Must stay at global scope, because the macro opens namespace msgpack itself.
TARVO_WIRE_FORMATTER(Tarvo::Ad::AdJson, Tarvo::Ad::AdJsonFormatter)
