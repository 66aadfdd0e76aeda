// Every connection is a descriptor, and the back-end takes only as many connections as the
// open-file limit leaves room for; the common soft limit of 1024 would refuse clients long before
// the hard limit does.
#pragma once

namespace backend {

// Raises this process's soft open-file limit towards 8192, as far as the hard limit allows.
void RaiseOpenFileLimit();

}  // namespace backend
