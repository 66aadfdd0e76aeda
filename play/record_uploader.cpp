#include "play/record_uploader.h"

#include "servicekit/rest_request.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

void RestRecordUploader::Post(const std::string& action, const Form& form) {
  using Tarvo3::Mvc::Core::MessagePackObjectBase;
  using Tarvo3::Mvc::Core::RestRequest;
  // The client logs a failed upload; nothing is retried or kept.
  RestRequest::SendWebRequest<MessagePackObjectBase>(Tarvo::Url::History(action), form, nullptr, nullptr, 0);
}

std::string RestRecordUploader::GenerateId() const { return Tarvo::User::GenerateId(); }
