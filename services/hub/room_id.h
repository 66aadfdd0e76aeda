// Room ids are 128 random bits from the system's entropy source, so nobody can guess a room
// that a code or a pairing did not give them.
#pragma once

#include <string>

namespace hub {

std::string NewRoomId();

}  // namespace hub
