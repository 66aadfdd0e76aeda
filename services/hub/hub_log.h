// The hub's log. Lines that clients cause (joins, rooms, dropped streams) are rate-limited: at
// most a budget of them per interval, the rest counted and written as one line when the
// interval is over, so no client can flood the log.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "services/hub/hub_options.h"

namespace hub {

class HubLog {
 public:
  explicit HubLog(const HubOptions& options) : options_(options) {}

  // A line some client's request or stream caused. Client texts in it must be escaped already.
  void Request(const std::string& line);
  // Writes the count of left-out lines once their interval is over; run by the hub's timer.
  void Flush();

 private:
  void Write(const std::string& line) const;
  // Starts a new interval when the current one is over, writing what it left out.
  void Roll(Clock::time_point now);

  const HubOptions& options_;
  std::mutex mutex_;
  bool started_ = false;
  Clock::time_point intervalStart_{};
  int written_ = 0;
  int64_t leftOut_ = 0;
};

}  // namespace hub
