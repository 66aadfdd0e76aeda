// One server-driven settings row: an id that says what it means, five ints and five texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "servicekit/records/wire.h"

namespace Tarvo {

struct GeneralDto {
  int32_t id = 0;
  // Does not travel: the formatter neither packs nor reads it, so a decoded row has false here
  // whatever the sender held.
  bool active = false;
  int32_t int1 = 0;
  int32_t int2 = 0;
  int32_t int3 = 0;
  int32_t int4 = 0;
  int32_t int5 = 0;
  std::optional<std::string> string1;
  std::optional<std::string> string2;
  std::optional<std::string> string3;
  std::optional<std::string> string4;
  std::optional<std::string> string5;
};

struct GeneralDtoFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const GeneralDto& v) {
    // The count goes out before the elements and must equal the number of pack calls below;
    // otherwise a reader would take the next row's bytes for this one's.
    p.pack_array(11);
    p.pack(v.id);
    p.pack(v.int1);
    p.pack(v.int2);
    p.pack(v.int3);
    p.pack(v.int4);
    p.pack(v.int5);
    p.pack(v.string1);
    p.pack(v.string2);
    p.pack(v.string3);
    p.pack(v.string4);
    p.pack(v.string5);
  }
  // A nil text becomes an absent string, but nil in an integer position throws a type error and
  // fails the whole decode.
  static void Deserialize(const msgpack::object& o, GeneralDto& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.id);
    e.Read(1, v.int1);
    e.Read(2, v.int2);
    e.Read(3, v.int3);
    e.Read(4, v.int4);
    e.Read(5, v.int5);
    e.Read(6, v.string1);
    e.Read(7, v.string2);
    e.Read(8, v.string3);
    e.Read(9, v.string4);
    e.Read(10, v.string5);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::GeneralDto, Tarvo::GeneralDtoFormatter)
