// Reply of "GetGeneralList". A nil entry in the list is an absent row.
#pragma once

#include <optional>
#include <vector>

#include "servicekit/records/general_dto.h"
#include "servicekit/records/message_pack_object_base.h"

namespace Tarvo {

// The inherited constructor takes an error text, which builds a failure reply with no list.
struct GeneralJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  using MessagePackObjectBase::MessagePackObjectBase;

  std::optional<std::vector<std::optional<GeneralDto>>> generalList;
};

struct GeneralJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const GeneralJson& v) {
    p.pack_array(2);
    p.pack(v.error);
    p.pack(v.generalList);
  }
  // A one-element reply carrying just the error is accepted and leaves generalList absent; a
  // present list may still hold absent rows, so check both levels before using a row.
  static void Deserialize(const msgpack::object& o, GeneralJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.generalList);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::GeneralJson, Tarvo::GeneralJsonFormatter)
