/*
 * Never lowers a soft limit already above 8192, and lets a failing system call pass silently,
 * leaving the limit unchanged.
 */
#include "services/backend/open_file_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace backend {

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  rlim_t wanted = std::min<rlim_t>(limit.rlim_max, 8192);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace backend
