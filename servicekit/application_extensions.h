// Small helpers over the app's facts.
#pragma once

#include <optional>
#include <string>

namespace Tarvo {

class ApplicationExtensions {
 public:
  // Compares two dotted version texts ("1.10" is newer than "1.9"): 1 when target is newer,
  // -1 when it is older, 0 when both are the same, -2 when a part is not a 32-bit decimal
  // number. An empty or absent text is older than any other; two of them are equal. With equal
  // common parts the text with more parts is the newer ("1.2.0" after "1.2").
  static int CompareVersion(const std::optional<std::string>& target, const std::optional<std::string>& compare);
};

}  // namespace Tarvo
