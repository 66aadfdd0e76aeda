// One HTTP request over libcurl. Make it with Post or Get, configure it, Send() it, then poll
// isDone() once per frame (a routine can co_await the shared pointer directly). Nothing blocks:
// the transfer advances whenever the client is stepped.
//
// Certificates are always checked the standard way (peer chain and host name); a certificate
// handler can only reject more. A transfer without any progress for the client's stall limit
// (30 s unless changed) fails, so a dead server never leaves a request waiting forever.
#pragma once

#include <memory>
#include <string>

#include "platform/net/certificate_handler.h"
#include "platform/net/form.h"

namespace net {

class HttpClient;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };
  // No reply of the back-end comes near this; a server that sends more (an endless body) has the
  // transfer stopped and the request failed, so it cannot grow the game without bound.
  static constexpr size_t kMaxReplyBytes = 4u << 20;

  static std::shared_ptr<WebRequest> Post(std::string url, const Form& form);
  static std::shared_ptr<WebRequest> Get(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  const Form& form() const { return form_; }

  // Whole-request limit in seconds; 0 or below leaves the client's default (no overall limit,
  // only the stall limit).
  void SetTimeout(int seconds) { timeout_ = seconds; }
  int timeout() const { return timeout_; }
  void SetCertificateHandler(std::shared_ptr<CertificateHandler> handler) {
    certificateHandler_ = std::move(handler);
  }
  CertificateHandler* certificateHandler() const { return certificateHandler_.get(); }

  // Starts the transfer. A second call does nothing.
  void Send();
  // Steps the client and tells whether this request has finished (or was never sent).
  bool isDone() const;
  void Abort();

  Result result() const { return result_; }
  // The HTTP status, 0 until a response has arrived.
  long responseCode() const { return responseCode_; }
  // Empty on success (a 2xx status); otherwise the transport's message or "HTTP/1.1 <code>
  // <reason>", also for a redirect, which is never followed.
  const std::string& error() const { return error_; }
  const std::string& downloadedData() const { return body_; }
  bool sent() const { return sent_; }

 private:
  friend class HttpClient;
  WebRequest(std::string method, std::string url) : url_(std::move(url)), method_(std::move(method)) {}

  void Finish(int curlCode, long status, const char* curlError);
  // libcurl's write callback: keeps a chunk of the reply, or ends the transfer once the reply
  // would pass the cap.
  static size_t WriteBody(char* data, size_t size, size_t count, void* self);

  std::string url_;
  std::string method_;
  Form form_;
  std::string postData_;
  int timeout_ = 0;
  std::shared_ptr<CertificateHandler> certificateHandler_;

  void* easy_ = nullptr;   // CURL*, owned while in flight
  void* headers_ = nullptr;  // curl_slist*
  char errorBuffer_[256] = {};
  bool sent_ = false;
  bool done_ = false;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
  bool bodyTooLarge_ = false;
};

// Reason phrase of an HTTP status; a generic one for other 4xx and 5xx codes, "Unknown" below.
const char* ReasonPhrase(long status);

}  // namespace net
