// A private X server for window tests: starts Xvfb on a free display (it picks the number
// itself) and points DISPLAY at it; stops it again on destruction.
#pragma once

#include <string>
#include <sys/types.h>

namespace desktop_test {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace desktop_test
