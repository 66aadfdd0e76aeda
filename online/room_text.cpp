/*
 * Splits a host setting into name and port, falling back to the caller's port, and formats a
 * member for the log with its texts passed through LogText::Printable.
 */
#include "online/room_text.h"

#include <charconv>
#include <string_view>

#include "online/log_text.h"

namespace RoomText {

namespace {

// The whole text must be a number from 1 to 65535: "80a", "+80" and "70000" are refused. On
// failure port keeps its value, which SplitHostPort relies on for its default.
bool ParsePort(std::string_view text, int32_t& port) {
  if (text.empty()) return false;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value <= 0 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

HostPort SplitHostPort(const std::string& text, int32_t defaultPort) {
  HostPort out{text, defaultPort};
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return out;
    out.host = text.substr(1, close - 1);
    // "[::1]:8080" has its bracket at 4, giving "::1" and 8080.
    if (close + 1 < text.size() && text[close + 1] == ':') ParsePort(std::string_view(text).substr(close + 2), out.port);
    return out;
  }
  size_t colon = text.find(':');
  // More than one colon is a bare IPv6 address with no port.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return out;
  int32_t port = 0;
  // "hub:5000" gives "hub" and 5000; "hub:x" stays whole.
  if (ParsePort(std::string_view(text).substr(colon + 1), port)) {
    out.host = text.substr(0, colon);
    out.port = port;
  }
  return out;
}

std::string MemberText(const ServiceDefinition::RoomMember& member) {
  return "RoomId = " + LogText::Printable(member.RoomId.value_or("")) +
         ", PlayerId = " + std::to_string(member.PlayerId) + ", Name = " + LogText::Printable(member.Name.value_or(""));
}

}  // namespace RoomText
