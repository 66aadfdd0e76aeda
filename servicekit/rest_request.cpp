/*
 * Runs one form POST as a routine spread over frames and keeps its outcome in the request object.
 * The header's templates start SendWebRequestRoutine on the Runner from Instance(); that routine
 * awaits the SendWebRequest below, which fills webRequest_, the two times and error_. Empty error_
 * text afterwards lets the body be decoded, while any other text leads to Fail. ToString works at
 * each stage, because it leaves blank or skips what is not set yet.
 */
#include "servicekit/rest_request.h"

#include <cstdio>
#include <ctime>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/http_client.h"
#include "servicekit/custom_certificate_handler.h"
#include "servicekit/rest_log.h"
#include "servicekit/secret_mask.h"

namespace Tarvo3::Mvc::Core {
namespace {

bool IsSet(RestRequest::LocalTime t) { return t != RestRequest::LocalTime{}; }

std::string FormatLocal(RestRequest::LocalTime t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

// Seven significant digits without trailing zeros: 0.25 stays "0.25" and 1.23456789 becomes
// "1.234568".
std::string FormatSeconds(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", seconds);
  return buf;
}

std::string MaskText(const std::string& text) { return Tarvo::MaskSecret(text); }

// The common start of both dumps. The response code comes as text so that a request never sent can
// show a blank instead of a number.
void AppendHead(std::string& out, const std::string& url, const std::string& responseCode, const net::Form& form,
                const std::string& error) {
  out += url;
  out += "\nResponseCode:" + responseCode;
  for (const auto& [name, value] : form.headers()) out += "\n" + name + ":" + value;
  if (!error.empty()) out += "\nError:" + error;
}

}  // namespace

engine::Ref<RestRequest::Runner> RestRequest::_instance;

void RestRequest::Runner::Awake() {
  // Transfers advance once per frame even while no routine is polling them.
  if (auto* eng = engine::Engine::CurrentOrNull())
    systemId_ = eng->AddSystem(engine::FrameStage::BeforeUpdate, [] { net::HttpClient::Instance().Step(); });
}

void RestRequest::Runner::OnDestroy() {
  // The engine may already be gone at shutdown, and a zero id means Awake registered nothing.
  if (auto* eng = engine::Engine::CurrentOrNull(); eng && systemId_) eng->RemoveSystem(systemId_);
  systemId_ = 0;
}

net::Form RestRequest::ToForm(std::span<const std::string> params) {
  net::Form form;
  if (params.size() % 2 != 0) throw std::invalid_argument(kOddParamsMessage);
  // Names sit at even indexes, values right after them: {"a", "1", "b", "2"} adds a=1, then b=2.
  // An empty list gives an empty form.
  for (size_t i = 0; i + 1 < params.size(); i += 2) form.AddField(params[i], params[i + 1]);
  return form;
}

net::Form RestRequest::ToForm(const Dictionary& params) {
  net::Form form;
  for (const auto& [name, value] : params) form.AddField(name, value);
  return form;
}

RestRequest::Runner* RestRequest::Instance() {
  // The Ref reads as null once the host is destroyed, so the next request builds a new one.
  if (!_instance) {
    engine::GameObject* object = engine::GameObject::Create("RestRequest.Runner");
    // A scene load would otherwise destroy the host and the routines running on it.
    engine::DontDestroyOnLoad(object);
    _instance = object->AddComponent<Runner>();
  }
  return _instance.get();
}

engine::Routine RestRequest::SendWebRequest(int timeout) {
  // Needs a request owned by a shared_ptr, as make_shared gives; on any other, shared_from_this
  // throws std::bad_weak_ptr.
  auto keepAlive = shared_from_this();
  // Each failed check waits a frame and then takes one off retry: the first leaves 9, the eleventh
  // leaves -1 and gives up. webRequest_ is not assigned on that path.
  for (int retry = 10; engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;) {
    co_await engine::NextFrame();
    if (--retry < 0) {
      error_ = kNoNetworkError;
      LogError(ToString());
      co_return;
    }
  }
  webRequest_ = net::WebRequest::Post(url_, form_);
  CustomCertificateHandler::SetCertificateHandler(*webRequest_);
  // Zero or less leaves the web request's own timeout in force.
  if (timeout > 0) webRequest_->SetTimeout(timeout);
  // Taken after the wait for the network, so the logged time covers the transfer alone.
  startTime_ = std::chrono::system_clock::now();
  webRequest_->Send();
  // Named, not made inside the co_await: GCC 12 may destroy a co_await's temporaries twice.
  // keepAlive holds the request while the predicate runs.
  auto completed = [this] { return webRequest_->isDone(); };
  co_await engine::WaitUntil(completed);
  endTime_ = std::chrono::system_clock::now();
  if (webRequest_->result() != net::WebRequest::Result::Success) {
    // Set before ToString so that the dump includes it; SendWebRequestRoutine also reads this text
    // to detect the failure.
    error_ = webRequest_->error();
    LogError(ToString());
  } else {
    RestLog(ToString());
  }
}

std::chrono::duration<double> RestRequest::CommunicationTime() const {
  // Zero doubles as "not known", and ToString then drops the Time line.
  if (!IsSet(startTime_) || !IsSet(endTime_)) return std::chrono::duration<double>::zero();
  return endTime_ - startTime_;
}

std::string RestRequest::ToString() const {
  std::string out;
  AppendHead(out, url_, webRequest_ ? std::to_string(webRequest_->responseCode()) : "", form_, error_);
  if (auto time = CommunicationTime(); time.count() != 0) out += "\nTime:" + FormatSeconds(time.count());
  if (IsSet(startTime_)) out += "\nStart:" + FormatLocal(startTime_);
  if (IsSet(endTime_)) out += "\nEnd:" + FormatLocal(endTime_);
  if (webRequest_ && !webRequest_->downloadedData().empty()) {
    // A body that is not MessagePack throws before anything is appended, so the dump merely lacks
    // its Json line and the conversion error is logged separately.
    try {
      out += "\nJson:" + MessagePackSerializer::ConvertToJson(webRequest_->downloadedData(), &MaskText);
    } catch (const std::exception& e) {
      LogError(e.what());
    }
  }
  return out;
}

// Builds the dump from plain values, without a request object. Unlike ToString it writes the three
// time lines unconditionally and has no reply body.
std::string RestRequest::ToLogWebRequest(const std::string& url, const net::Form& form, long responseCode,
                                         LocalTime start, LocalTime end, const std::string& error) {
  std::string out;
  AppendHead(out, url, std::to_string(responseCode), form, error);
  out += "\nTime:" + FormatSeconds(std::chrono::duration<double>(end - start).count());
  out += "\nStart:" + FormatLocal(start);
  out += "\nEnd:" + FormatLocal(end);
  return out;
}

void RestRequest::Fail(const FailureCallback& failure) const {
  if (!failure) return;
  try {
    failure(webRequest_);
  } catch (...) {
    // Swallowed here so that a throwing callback cannot break out of the routine that called it.
    LogCallbackException(std::current_exception());
  }
}

void RestRequest::LogError(const std::string& text) { RestLogError(text); }

// An exception_ptr can only be examined by rethrowing it. It must not be null, which holds for
// callers passing std::current_exception() from inside a catch block.
void RestRequest::LogCallbackException(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    RestLogError(ex.what());
  } catch (...) {
    RestLogError("unknown exception");
  }
}

}  // namespace Tarvo3::Mvc::Core
