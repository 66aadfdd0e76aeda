// Text helpers.
#pragma once

#include <string>
#include <vector>

class StringExtensions {
 public:
  // The text cut into pieces of count characters (code points) in order, the last one shorter
  // when the length is not a multiple of count. No pieces for an empty text or a count below 1.
  static std::vector<std::string> SubstringAtCount(const std::string& self, int count);
};
