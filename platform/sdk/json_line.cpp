/*
 * Builds a JSON object on one line from pairs of strings, escaping keys and values alike.
 */
#include "platform/sdk/json_line.h"

#include <cstdio>

namespace sdk {

std::string JsonEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  // As unsigned char, UTF-8 bytes from 0x80 up cannot compare as negative and fall into the
  // control-character branch.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);  // UTF-8 passes through as it is
        }
    }
  }
  return out;
}

std::string JsonLine(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out = "{";
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ",";
    out += "\"" + JsonEscape(fields[i].first) + "\":\"" + JsonEscape(fields[i].second) + "\"";
  }
  return out + "}";
}

}  // namespace sdk
