/*
 * Builds 32 lowercase hex digits from four random draws, each zero-padded to eight so the length
 * never varies.
 */
#include "services/hub/room_id.h"

#include <cstdio>
#include <random>

namespace hub {

std::string NewRoomId() {
  static thread_local std::random_device source;
  std::string id;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(source()));
    id += buf;
  }
  return id;
}

}  // namespace hub
