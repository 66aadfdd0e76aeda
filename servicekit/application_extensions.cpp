#include "servicekit/application_extensions.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace Tarvo {

namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Digits only: no sign, no blanks, nothing past the number, and within 32 bits.
std::optional<int32_t> ReadPart(const std::string& part) {
  if (part.empty() || part.front() == '-' || part.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

int ApplicationExtensions::CompareVersion(const std::optional<std::string>& target,
                                          const std::optional<std::string>& compare) {
  bool noTarget = !target || target->empty();
  bool noCompare = !compare || compare->empty();
  if (noTarget || noCompare) return noTarget == noCompare ? 0 : (noTarget ? -1 : 1);

  std::vector<std::string> a = Split(*target);
  std::vector<std::string> b = Split(*compare);
  // A text that cannot be read is unreadable wherever the fault sits, even past the parts
  // where the other text already decides.
  std::vector<int32_t> av, bv;
  for (const auto& p : a) {
    auto v = ReadPart(p);
    if (!v) return -2;
    av.push_back(*v);
  }
  for (const auto& p : b) {
    auto v = ReadPart(p);
    if (!v) return -2;
    bv.push_back(*v);
  }
  for (std::size_t i = 0; i < av.size() && i < bv.size(); ++i) {
    if (av[i] > bv[i]) return 1;
    if (av[i] < bv[i]) return -1;
  }
  if (av.size() == bv.size()) return 0;
  return av.size() > bv.size() ? 1 : -1;
}

}  // namespace Tarvo
