/*
 * Writes client-caused lines up to a budget per interval and counts the rest. Request and Flush
 * both take the mutex before Roll, which closes a finished interval with a summary line and then
 * resets the counters.
 */
#include "services/hub/hub_log.h"

#include <cstdio>

namespace hub {

void HubLog::Request(const std::string& line) {
  std::lock_guard lock(mutex_);
  // Rolling first gives a line that arrives after the interval has ended a fresh budget.
  Roll(options_.now());
  if (written_ < options_.requestLogLines) {
    ++written_;
    Write(line);
  } else {
    ++leftOut_;
  }
}

void HubLog::Flush() {
  std::lock_guard lock(mutex_);
  if (started_) Roll(options_.now());
}

void HubLog::Roll(Clock::time_point now) {
  if (started_ && now - intervalStart_ < options_.requestLogInterval) return;
  if (leftOut_ > 0) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - intervalStart_).count();
    Write(std::to_string(leftOut_) + " more request lines left out in the last " + std::to_string(seconds) + " s");
  }
  started_ = true;
  intervalStart_ = now;
  written_ = 0;
  leftOut_ = 0;
}

void HubLog::Write(const std::string& line) const {
  if (options_.log)
    options_.log(line);
  else
    std::fprintf(stderr, "chess-hub: %s\n", line.c_str());
}

}  // namespace hub
