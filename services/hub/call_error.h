// A call the hub refuses with an error frame.
#pragma once

#include <cstdint>
#include <string>

namespace hub {

struct CallError {
  int32_t status;
  std::string detail;
  std::string message;
};

}  // namespace hub
