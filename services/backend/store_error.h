// The one error both storage engines throw: its text says what failed and, at start-up, what
// the operator can do about it.
#pragma once

#include <stdexcept>

namespace backend {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace backend
