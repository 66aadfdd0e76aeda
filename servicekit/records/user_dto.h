// The back-end's user record. Only the two ids travel; the rest is the server's own bookkeeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/local_date_time.h"
#include "servicekit/records/wire.h"

namespace Tarvo {

struct UserDto {
  // Not one of the two ids that travel: those are generateId and publicId, so a decoded record has
  // 0 here.
  int32_t id = 0;
  std::optional<std::string> generateId;
  std::optional<std::string> publicId;
  std::optional<std::string> language;
  std::optional<std::string> name;
  int32_t referrerType = 0;
  LocalDateTime insertDateTime;
  LocalDateTime insertDate;
  LocalDateTime updateDateTime;
  LocalDateTime updateDate;
  std::optional<std::string> appVer;
  std::optional<std::string> model;
};

struct UserDtoFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const UserDto& v) {
    p.pack_array(2);
    p.pack(v.generateId);
    p.pack(v.publicId);
  }
  // The macro's convert resets the record before calling this, so decoding into a filled UserDto
  // wipes its name, dates and other local fields instead of merging the two ids into them.
  static void Deserialize(const msgpack::object& o, UserDto& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.generateId);
    e.Read(1, v.publicId);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::UserDto, Tarvo::UserDtoFormatter)
