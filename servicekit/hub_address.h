#pragma once

// The hub address given on the game's command line: HOST:PORT, where HOST is a name, an IPv4
// address or a bracketed IPv6 address and PORT is 1 to 65535.
#include <optional>
#include <string>

namespace Tarvo {

// The address as the room client takes it, or nullopt when it is not of that form.
std::optional<std::string> NormalizeHubAddress(const std::string& text);

}  // namespace Tarvo
