// Reply of "GetIncentiveList". A nil entry in the list is an absent row.
#pragma once

#include <optional>
#include <vector>

#include "servicekit/records/incentive_dto.h"
#include "servicekit/records/message_pack_object_base.h"

namespace Tarvo {

// A record made from an error text alone has no incentiveList, and its element 1 goes out as nil.
struct IncentiveJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  using MessagePackObjectBase::MessagePackObjectBase;

  std::optional<std::vector<std::optional<IncentiveDto>>> incentiveList;
};

// Rows are converted through the IncentiveDto formatter, so one row with a wrong element type
// throws and the whole list is lost, not just that row.
struct IncentiveJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const IncentiveJson& v) {
    p.pack_array(2);
    p.pack(v.error);
    p.pack(v.incentiveList);
  }
  static void Deserialize(const msgpack::object& o, IncentiveJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.incentiveList);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::IncentiveJson, Tarvo::IncentiveJsonFormatter)
