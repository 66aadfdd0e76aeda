// Reply of "GetOnline": which hub servers serve random and friend matches (0 = none).
#pragma once

#include <cstdint>

#include "servicekit/records/message_pack_object_base.h"

struct OnlineJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  using MessagePackObjectBase::MessagePackObjectBase;

  // Zero is also what remains when a reply stops before this element, so a reply holding just the
  // error reads as no server for either kind of match.
  int32_t serverNo = 0;
  int32_t friendServerNo = 0;
};

struct OnlineJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const OnlineJson& v) {
    p.pack_array(3);
    p.pack(v.error);
    p.pack(v.serverNo);
    p.pack(v.friendServerNo);
  }
  // Nil is not accepted for the server numbers; it throws a type error.
  static void Deserialize(const msgpack::object& o, OnlineJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.serverNo);
    e.Read(2, v.friendServerNo);
  }
};

TARVO_WIRE_FORMATTER(OnlineJson, OnlineJsonFormatter)
