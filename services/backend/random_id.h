// Ids that are hard to guess: a user id is the only credential the game sends.
#pragma once

#include <cstddef>
#include <string>

namespace backend {

// Lower-case hex of `bytes` bytes from the kernel's cryptographic random source.
std::string RandomHex(size_t bytes);

}  // namespace backend
