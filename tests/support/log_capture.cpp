/*
 * Collects log entries by replacing the platform log's sink for the object's lifetime. One mutex
 * guards the list, so logging and reading may happen on different threads.
 */
#include "tests/support/log_capture.h"

namespace test_support {

LogCapture::LogCapture() {
  // Entries stop here and are not passed on to the previous sink.
  previous_ = engine::Log::SetSink([this](const engine::LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

std::vector<engine::LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

int LogCapture::Count(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::Count(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace test_support
