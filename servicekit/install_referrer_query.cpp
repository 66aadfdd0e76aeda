/*
 * Turns referrer text into an ordered collection of names and values, and back into text.
 * ParseQueryString cuts the text with Split and feeds each piece to Add, which groups repeated
 * names. Parsing decodes no escapes; a caller that needs them decoded runs UnescapeUrl first.
 */
#include "servicekit/install_referrer_query.h"

#include <algorithm>

namespace Tarvo {
namespace {

// The result has at least one part, even for empty text, so callers may read the first part
// unchecked; "a&" gives "a" and an empty part.
std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const auto at = s.find(separator, start);
    if (at == std::string::npos) break;
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(s.substr(start));
  return parts;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void NameValueCollection::Add(const std::string& name, const std::string& value) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (it == entries_.end()) {
    entries_.push_back({name, {value}});
  } else {
    it->values.push_back(value);
  }
}

std::vector<std::string> NameValueCollection::GetValues(const std::string& name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? std::vector<std::string>{} : it->values;
}

bool NameValueCollection::HasNamedEntry() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.name.empty(); });
}

std::string NameValueCollection::ToQueryText() const {
  std::string text;
  for (const auto& entry : entries_) {
    for (const auto& value : entry.values) {
      // Even an empty name with an empty value writes "=", so the text is empty only before the
      // first pair.
      if (!text.empty()) text += '&';
      text += entry.name + "=" + value;
    }
  }
  return text;
}

// For "x?a=1&b&a=2" the result is a with the values 1 and 2, then b with the empty value. Empty
// input still yields one entry, with an empty name, so empty() cannot tell whether a name was
// found; HasNamedEntry can.
NameValueCollection ParseQueryString(const std::string& s) {
  NameValueCollection query;
  const auto mark = s.find('?');
  const std::string rest = mark == std::string::npos ? s : s.substr(mark + 1);
  for (const auto& piece : Split(rest, '&')) {
    const auto parts = Split(piece, '=');
    query.Add(parts[0], parts.size() == 2 ? parts[1] : std::string());
  }
  return query;
}

std::string UnescapeUrl(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::string::size_type i = 0; i < s.size(); ++i) {
    // The bound keeps both digits inside the text, so a "%" among the last two characters is
    // copied as it stands. Decoded output is not scanned again: "%252C" becomes "%2C", not a
    // comma.
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace Tarvo
