#include "services/backend/form.h"

#include <charconv>
#include <limits>

namespace backend {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // An escape needs two characters after the percent sign; a cut-off one such as "%4" gives -1
      // and is refused like a bad digit. "%4a" becomes 4 * 16 + 10 = 74, the letter J.
      int hi = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) throw FormError("malformed form encoding");
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Splits before decoding, so an escaped "&" or "=" stays part of its value: "a=1&&b=x%3Dy&c" gives
// a="1", b="x=y" and c="", with the empty pair skipped.
Form Form::Parse(std::string_view body) {
  Form form;
  while (!body.empty()) {
    size_t amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string name = Decode(pair.substr(0, eq));
    std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    form.fields_.emplace_back(std::move(name), std::move(value));
  }
  return form;
}

std::optional<std::string> Form::Find(std::string_view name) const {
  // Names may repeat, and the first one sent wins.
  for (const auto& [key, value] : fields_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string Form::Text(std::string_view name) const {
  auto value = Find(name);
  if (!value) throw FormError("missing field: " + std::string(name));
  return *value;
}

std::string Form::Text(std::string_view name, size_t maxBytes) const {
  std::string value = Text(name);
  if (value.size() > maxBytes) throw FormError("too long: " + std::string(name));
  return value;
}

int32_t Form::Int(std::string_view name) const {
  // The range is checked in 64 bits, so the cast below cannot change the value: 2147483648 is
  // refused, not wrapped to a negative number.
  auto value = ParseDecimal(Text(name), std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  if (!value) throw FormError("not a number: " + std::string(name));
  return static_cast<int32_t>(*value);
}

int64_t Form::Long(std::string_view name) const {
  auto value = ParseDecimal(Text(name), std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max());
  if (!value) throw FormError("not a number: " + std::string(name));
  return *value;
}

std::optional<int64_t> ParseDecimal(std::string_view text, int64_t min, int64_t max) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so "12x" is caught by the end check, and a number too
  // large for 64 bits by the error code.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace backend
