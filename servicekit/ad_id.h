// An identifier that differs per platform (an ad unit id); Android builds read the android one.
#pragma once

#include <string>

namespace Tarvo::Ad {

struct AdId {
  std::string android;
  std::string iOS;
  const std::string& Id() const { return android; }
};

}  // namespace Tarvo::Ad
