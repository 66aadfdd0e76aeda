/*
 * Posts one comment to the back-end as a form. Both callbacks are null, so the caller gets no word
 * of success or failure.
 */
#include "servicekit/feedback_sender.h"

#include "servicekit/rest_request.h"
#include "servicekit/url.h"

namespace Tarvo::FeedBack {

void FeedBackManager::Send(const std::string& generate_id, int32_t type, const std::string& comment,
                           const std::string& app_ver) {
  using Tarvo3::Mvc::Core::MessagePackObjectBase;
  using Tarvo3::Mvc::Core::RestRequest;
  // Form values are texts, so a type of 3 is sent as "3".
  RestRequest::Dictionary form = {
      {"generate_id", generate_id}, {"type", std::to_string(type)}, {"comment", comment}, {"app_ver", app_ver}};
  RestRequest::SendWebRequest<MessagePackObjectBase>(Url::FeedBack("Send"), form, nullptr, nullptr, 0);
}

}  // namespace Tarvo::FeedBack
