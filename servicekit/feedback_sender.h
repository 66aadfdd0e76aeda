// Short comments posted straight to the back-end ("/FeedBack/" "Send"); the rating flow sends
// its comment this way. Failures are only logged by the REST client.
#pragma once

#include <cstdint>
#include <string>

namespace Tarvo::FeedBack {

class FeedBackManager {
 public:
  static void Send(const std::string& generate_id, int32_t type, const std::string& comment,
                   const std::string& app_ver);
};

}  // namespace Tarvo::FeedBack
