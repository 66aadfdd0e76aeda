// One promotion campaign row: a dialog, its link, its spot, and the pacing the device applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "servicekit/records/wire.h"

namespace Tarvo {

// The first sixteen fields travel in declaration order, id as element 0 through end as element 15.
// A new wire field belongs after those, since inserting one earlier would shift the meaning of
// every later index for apps already installed.
struct IncentiveDto {
  int32_t id = 0;
  int32_t spot = 0;
  bool active = false;
  std::optional<std::string> language;
  int32_t firstView = 0;
  bool last = false;
  int32_t interval = 0;
  int32_t incentiveType = 0;
  int32_t incentiveVolume = 0;
  std::optional<std::string> title;
  std::optional<std::string> message;
  std::optional<std::string> textOk;
  std::optional<std::string> textNg;
  std::optional<std::string> url;
  // Both limits are carried as plain text; nothing here parses or checks them.
  std::optional<std::string> start;
  std::optional<std::string> end;
  // Kept by the server for its own use; never on the wire.
  std::optional<std::string> imageName;
  // Not packed either, so it is absent in a decoded row.
  std::optional<std::string> appVer;
};

struct IncentiveDtoFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const IncentiveDto& v) {
    p.pack_array(16);
    p.pack(v.id);
    p.pack(v.spot);
    p.pack(v.active);
    p.pack(v.language);
    p.pack(v.firstView);
    p.pack(v.last);
    p.pack(v.interval);
    p.pack(v.incentiveType);
    p.pack(v.incentiveVolume);
    p.pack(v.title);
    p.pack(v.message);
    p.pack(v.textOk);
    p.pack(v.textNg);
    p.pack(v.url);
    p.pack(v.start);
    p.pack(v.end);
  }
  // A shorter array is accepted: with nine elements, indexes 0 to 8 fill id through
  // incentiveVolume, and the texts from title to end stay absent.
  static void Deserialize(const msgpack::object& o, IncentiveDto& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.id);
    e.Read(1, v.spot);
    e.Read(2, v.active);
    e.Read(3, v.language);
    e.Read(4, v.firstView);
    e.Read(5, v.last);
    e.Read(6, v.interval);
    e.Read(7, v.incentiveType);
    e.Read(8, v.incentiveVolume);
    e.Read(9, v.title);
    e.Read(10, v.message);
    e.Read(11, v.textOk);
    e.Read(12, v.textNg);
    e.Read(13, v.url);
    e.Read(14, v.start);
    e.Read(15, v.end);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::IncentiveDto, Tarvo::IncentiveDtoFormatter)
