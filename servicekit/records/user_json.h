// Reply of "Register" and "Login": the user's ids and whether today's login bonus applies.
#pragma once

#include <cstdint>
#include <optional>

#include "servicekit/records/message_pack_object_base.h"
#include "servicekit/records/user_dto.h"

namespace Tarvo {

struct UserJson : Tarvo3::Mvc::Core::MessagePackObjectBase {
  using MessagePackObjectBase::MessagePackObjectBase;

  // Absent when the reply sends nil or ends after the error, so test it before reading the ids,
  // even if Succeeded is true.
  std::optional<UserDto> user;
  int32_t loginBonus = 0;
};

struct UserJsonFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const UserJson& v) {
    p.pack_array(3);
    p.pack(v.error);
    p.pack(v.user);
    p.pack(v.loginBonus);
  }
  // With just the error and user present, loginBonus stays 0; nil in its place throws instead.
  static void Deserialize(const msgpack::object& o, UserJson& v) {
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    e.Read(0, v.error);
    e.Read(1, v.user);
    e.Read(2, v.loginBonus);
  }
};

}  // namespace Tarvo

TARVO_WIRE_FORMATTER(Tarvo::UserJson, Tarvo::UserJsonFormatter)
