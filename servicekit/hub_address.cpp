/*
 * Checks the form of a HOST:PORT text and returns it unchanged when it fits. The check is of
 * characters and port range only; no name is resolved.
 */
#include "servicekit/hub_address.h"

#include <cctype>
#include <charconv>

namespace Tarvo {

namespace {

bool NameHost(const std::string& host) {
  if (host.empty() || host.front() == '-' || host.front() == '.') return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  return true;
}

bool BracketedIpv6(const std::string& host) {
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  for (size_t i = 1; i + 1 < host.size(); ++i) {
    unsigned char c = host[i];
    if (!std::isxdigit(c) && c != ':' && c != '.') return false;
  }
  return true;
}

// At most five characters keep the number within int, and the end test refuses trailing text such
// as "80a".
bool Port(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  int port = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  return ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

}  // namespace

std::optional<std::string> NormalizeHubAddress(const std::string& text) {
  // The last colon splits the text, so "[::1]:5000" gives "[::1]" and "5000", while "::1:5000"
  // leaves a host with colons and is refused.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = text.substr(0, colon);
  if (!Port(text.substr(colon + 1))) return std::nullopt;
  if (!NameHost(host) && !BracketedIpv6(host)) return std::nullopt;
  return text;
}

}  // namespace Tarvo
