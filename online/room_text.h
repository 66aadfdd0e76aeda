// Small text helpers of the room client: where a hub host names its port, and how a joined
// member is written to the debug log.
#pragma once

#include <cstdint>
#include <string>

#include "online/hub_records.h"

namespace RoomText {

struct HostPort {
  std::string host;
  int32_t port = 0;
};

// "host", "host:port", "[v6]" or "[v6]:port"; without a usable port, defaultPort.
HostPort SplitHostPort(const std::string& text, int32_t defaultPort);

// The member's room, seat and name; never its user id.
std::string MemberText(const ServiceDefinition::RoomMember& member);

}  // namespace RoomText
