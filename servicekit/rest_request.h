// The game's client of its back-end: a form POST to an action URL whose reply body is one
// MessagePack record derived from MessagePackObjectBase.
//
//   Tarvo3::Mvc::Core::RestRequest::Dictionary form = {{"generateId", id}, {"appVer", version}};
//   RestRequest::SendWebRequest<Tarvo::UserJson>(
//       Tarvo::Url::User("Login"), form,
//       [](const Tarvo::UserJson& reply) { /* error-free reply */ },
//       [](std::shared_ptr<net::WebRequest> request) { /* request is null when none was sent */ },
//       0);
//
// The call returns at once; the request runs as a routine on the hidden host object
// "RestRequest.Runner", which survives scene loads, and ends by calling exactly one callback
// (either may be empty). Every failure (no network, transport or HTTP error, a body that is not
// the record, a record with an error text) goes to the debug log with a dump of the request and
// to the failure callback. Only an odd number of texts in the array form throws.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/net/form.h"
#include "platform/net/web_request.h"
#include "servicekit/message_pack_serializer.h"
#include "servicekit/records/message_pack_object_base.h"

namespace Tarvo3::Mvc::Core {

class RestRequest : public std::enable_shared_from_this<RestRequest> {
 public:
  // Form fields in the order the caller lists them.
  using Dictionary = std::vector<std::pair<std::string, std::string>>;
  using WebRequestPtr = std::shared_ptr<net::WebRequest>;
  using FailureCallback = std::function<void(WebRequestPtr)>;
  template <class T>
  using SuccessCallback = std::function<void(const T&)>;
  // Local wall-clock time; the epoch stands for "not yet".
  using LocalTime = std::chrono::system_clock::time_point;

  // Hosts every request's routine.
  class Runner : public engine::Component {
   protected:
    void Awake() override;
    void OnDestroy() override;

   private:
    int systemId_ = 0;
  };

  static constexpr const char* kNoNetworkError = "インターネットに接続していません";
  static constexpr const char* kOddParamsMessage = "変数名と値の個数が違います";

  explicit RestRequest(std::string url) : url_(std::move(url)) {}
  RestRequest(std::string url, net::Form form) : url_(std::move(url)), form_(std::move(form)) {}
  RestRequest(std::string url, std::span<const std::string> params)
      : url_(std::move(url)), form_(ToForm(params)) {}
  RestRequest(std::string url, const Dictionary& params) : url_(std::move(url)), form_(ToForm(params)) {}

  // Pairs of name and value; an odd count throws std::invalid_argument.
  static net::Form ToForm(std::span<const std::string> params);
  static net::Form ToForm(const Dictionary& params);

  template <class T>
  static void SendWebRequest(const std::string& url, SuccessCallback<T> success, FailureCallback failure,
                             int timeout) {
    Start<T>(std::make_shared<RestRequest>(url), std::move(success), std::move(failure), timeout);
  }
  template <class T>
  static void SendWebRequest(const std::string& url, const Dictionary& params, SuccessCallback<T> success,
                             FailureCallback failure, int timeout) {
    Start<T>(std::make_shared<RestRequest>(url, params), std::move(success), std::move(failure), timeout);
  }
  template <class T>
  static void SendWebRequest(const std::string& url, std::span<const std::string> params,
                             SuccessCallback<T> success, FailureCallback failure, int timeout) {
    auto form = ToForm(params);  // throws before anything starts
    Start<T>(std::make_shared<RestRequest>(url, std::move(form)), std::move(success), std::move(failure),
             timeout);
  }
  template <class T>
  static void SendWebRequest(const std::string& url, const net::Form& form, SuccessCallback<T> success,
                             FailureCallback failure, int timeout) {
    Start<T>(std::make_shared<RestRequest>(url, form), std::move(success), std::move(failure), timeout);
  }

  // The whole life of one request: send, decode, pick the callback.
  template <class T>
  static engine::Routine SendWebRequestRoutine(std::shared_ptr<RestRequest> request, SuccessCallback<T> success,
                                               FailureCallback failure, int timeout);
  // Waits for the network (at most 11 checks, one per frame), posts the form and waits for the
  // reply, then logs the dump.
  engine::Routine SendWebRequest(int timeout);

  // The body as T; nullopt when the body is the nil value. Throws MessagePackSerializationError
  // when the body is not a MessagePack value of T's shape.
  template <class T>
  std::optional<T> Deserialize() const {
    const std::string empty;
    const std::string& body = webRequest_ ? webRequest_->downloadedData() : empty;
    return MessagePackSerializer::DeserializeOptional<T>(body);
  }

  // The request dump for the log. Text values of the reply are masked.
  std::string ToString() const;
  static std::string ToLogWebRequest(const std::string& url, const net::Form& form, long responseCode,
                                     LocalTime start, LocalTime end, const std::string& error);

  // The host component, made on first use (and again after it was destroyed).
  static Runner* Instance();

  const std::string& Url() const { return url_; }
  const net::Form& Form() const { return form_; }
  const WebRequestPtr& WebRequest() const { return webRequest_; }
  void SetWebRequest(WebRequestPtr request) { webRequest_ = std::move(request); }
  LocalTime StartTime() const { return startTime_; }
  void SetStartTime(LocalTime t) { startTime_ = t; }
  LocalTime EndTime() const { return endTime_; }
  void SetEndTime(LocalTime t) { endTime_ = t; }
  const std::string& Error() const { return error_; }
  void SetError(std::string e) { error_ = std::move(e); }
  // EndTime minus StartTime; zero while either is unset.
  std::chrono::duration<double> CommunicationTime() const;

 private:
  template <class T>
  static void Start(std::shared_ptr<RestRequest> request, SuccessCallback<T> success, FailureCallback failure,
                    int timeout) {
    static_assert(std::is_base_of_v<MessagePackObjectBase, T>, "a reply record derives from MessagePackObjectBase");
    Instance()->StartCoroutine(SendWebRequestRoutine<T>(std::move(request), std::move(success), std::move(failure), timeout));
  }
  // Calls failure, logging (not passing on) anything it throws.
  void Fail(const FailureCallback& failure) const;
  static void LogError(const std::string& text);
  static void LogCallbackException(const std::exception_ptr& e);

  // The host, made by Instance(); null again once it is destroyed.
  static engine::Ref<Runner> _instance;

  std::string url_;
  net::Form form_;
  WebRequestPtr webRequest_;
  LocalTime startTime_{};
  LocalTime endTime_{};
  std::string error_;
};

template <class T>
engine::Routine RestRequest::SendWebRequestRoutine(std::shared_ptr<RestRequest> request, SuccessCallback<T> success,
                                                   FailureCallback failure, int timeout) {
  // Named first: GCC 12 may destroy a temporary of a co_await expression twice.
  engine::Routine send = request->SendWebRequest(timeout);
  co_await send;
  if (!request->Error().empty()) {
    request->Fail(failure);
    co_return;
  }
  std::optional<T> reply;
  try {
    reply = request->Deserialize<T>();
  } catch (const std::exception& e) {
    LogError(request->ToString() + "\nError:" + e.what());
    request->Fail(failure);
    co_return;
  }
  // A nil body carries no error text to trust, so it cannot count as a success.
  if (!reply) {
    LogError(request->ToString() + "\nError:The reply holds no record");
    request->Fail(failure);
    co_return;
  }
  if (!reply->Succeeded()) {
    LogError(request->ToString() + "\nError:" + *reply->error);
    request->Fail(failure);
    co_return;
  }
  try {
    if (success) success(*reply);
  } catch (...) {
    LogCallbackException(std::current_exception());
  }
}

}  // namespace Tarvo3::Mvc::Core
