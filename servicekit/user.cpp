#include "servicekit/user.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/engine/application.h"
#include "servicekit/reply_limits.h"
#include "servicekit/rest_log.h"
#include "servicekit/rest_request.h"
#include "servicekit/secret_mask.h"
#include "servicekit/url.h"
#include "platform/store/prefs.h"

namespace Tarvo {
namespace {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestLog;
using Tarvo3::Mvc::Core::RestLogError;
using Tarvo3::Mvc::Core::RestRequest;

// The public id is stored and shown in every feedback mail: one longer than any the back-end
// issues is dropped from the reply before a caller can keep it.
User::ReplyCallback BoundPublicId(User::ReplyCallback success) {
  if (!success) return nullptr;
  return [success = std::move(success)](const UserJson& reply) {
    if (!reply.user || FitsReplyText(reply.user->publicId, kMaxPublicIdLength, "the reply's public id"))
      return success(reply);
    UserJson bounded = reply;
    bounded.user->publicId.reset();
    success(bounded);
  };
}

// The REST client hands the failed request over; the user's callers only need to know.
RestRequest::FailureCallback Forget(User::FailureCallback failure) {
  // An empty callback must stay empty: wrapped, it would look callable and throw
  // std::bad_function_call when run.
  if (!failure) return nullptr;
  return [failure = std::move(failure)](RestRequest::WebRequestPtr) { failure(); };
}

constexpr const char* kStoreName = "Prefs";

void LogStoredState(const std::string& id) {
  if (id.empty()) {
    RestLog(std::string("GenerateId Write Failure : ") + kStoreName);
  } else {
    RestLog(std::string("GenerateId Write Success : ") + kStoreName);
    RestLog("GenerateId : " + MaskSecret(id));
  }
}

}  // namespace

bool User::IsIssuedId(const std::string& id) {
  // The length is tested first, so the empty text fails although all_of is true for an empty
  // range.
  return id.size() == IssuedIdLength &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string SystemLanguageName() {
  switch (engine::Application::systemLanguage()) {
    case engine::SystemLanguage::Japanese: return "Japanese";
    case engine::SystemLanguage::English: return "English";
    case engine::SystemLanguage::Chinese: return "Chinese";
    case engine::SystemLanguage::Korean: return "Korean";
    case engine::SystemLanguage::French: return "French";
    case engine::SystemLanguage::German: return "German";
    case engine::SystemLanguage::Spanish: return "Spanish";
    // Leaves the switch to share the final return with values that have no case.
    case engine::SystemLanguage::Unknown: break;
  }
  return "Unknown";
}

std::string User::GenerateId() {
  std::string id = store::Prefs::GetString(GenerateIdKey);
  LogStoredState(id);
  return id;
}

void User::SetGenerateId(const std::optional<std::string>& value) {
  // An absent value and an empty one are stored alike, and GenerateId().empty() is then true for
  // both.
  std::string id = value.value_or("");
  RestLog("GenerateId : " + MaskSecret(id));
  store::Prefs::SetString(GenerateIdKey, id);
  store::Prefs::Save();
  // Reads the id back from the store, so the log tells what was kept rather than what was passed
  // in.
  LogStoredState(store::Prefs::GetString(GenerateIdKey));
}

void User::Register(ReplyCallback success, FailureCallback failure) {
  RestRequest::Dictionary form = {
      {"language", SystemLanguageName()},
      {"appVer", engine::Application::version()},
      {"model", engine::SystemInfo::deviceModel()},
  };
  auto onReply = [success = BoundPublicId(std::move(success)), failure](const UserJson& reply) {
    // Without a user record there is no id to keep: a failed registration, not a success.
    if (!reply.user) {
      RestLogError("Register: the reply holds no user record");
      if (failure) failure();
      return;
    }
    // The id goes into every later call, so an id of any other form is not kept: a broken or
    // hostile server could otherwise lock the player out for good (an oversized id makes every
    // later login too large to post).
    const std::string id = reply.user->generateId.value_or("");
    if (!IsIssuedId(id)) {
      RestLogError("Register: the reply's user id is not " + std::to_string(IssuedIdLength) +
                   " hex characters (" + std::to_string(id.size()) + " characters); nothing is kept");
      if (failure) failure();
      return;
    }
    SetGenerateId(id);
    if (success) success(reply);
  };
  RestRequest::SendWebRequest<UserJson>(Url::User("Register"), form, std::move(onReply), Forget(failure), 0);
}

void User::Login(ReplyCallback success, FailureCallback failure) {
  RestRequest::Dictionary form = {
      {"generateId", GenerateId()},
      {"appVer", engine::Application::version()},
      {"model", engine::SystemInfo::deviceModel()},
  };
  RestRequest::SendWebRequest<UserJson>(Url::User("Login"), form, BoundPublicId(std::move(success)),
                                        Forget(std::move(failure)), 0);
}

// Sends the request only; the stored id stays in place until SetGenerateId replaces it.
void User::DeleteAccount(DeleteCallback success, FailureCallback failure) {
  RestRequest::Dictionary form = {{"generateId", GenerateId()}};
  RestRequest::SendWebRequest<MessagePackObjectBase>(Url::User("DeleteAccount"), form, std::move(success),
                                                     Forget(std::move(failure)), 0);
}

void UserSample::Start() {
  // The reply may come after this call has returned, so the lambda holds a Ref and tests it before
  // writing to the component.
  auto keep = [self = engine::Ref<UserSample>(this)](const UserJson& reply) {
    if (self) self->userDto = reply.user;
  };
  // Both calls pass no failure callback, so after a failure userDto simply keeps its earlier
  // value.
  if (User::GenerateId().empty()) {
    user_.Register(keep, nullptr);
  } else {
    user_.Login(keep, nullptr);
  }
}

}  // namespace Tarvo
