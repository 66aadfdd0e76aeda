// Captures the platform log for the life of the object (restores the previous sink after).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace test_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<engine::LogEntry> entries() const;
  // Entries whose text contains the fragment (any level, or only the given one).
  int Count(const std::string& fragment) const;
  int Count(engine::LogLevel level) const;
  bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<engine::LogEntry> entries_;
  engine::Log::Sink previous_;
};

}  // namespace test_support
