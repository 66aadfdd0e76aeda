/*
 * Carries one HTTP request from its settings to a stored result through a libcurl easy handle.
 * Send builds the handle and joins HttpClient, whose Step drives the transfer; reply chunks arrive
 * in WriteBody, and Finish turns the outcome into result, status and error text. The handle points
 * back into the request's own members, so the request must outlive it; Finish and Abort both
 * release it. A certificate handler, when set, is consulted during the TLS handshake.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/engine/log.h"
#include "platform/net/http_client.h"

namespace net {
namespace {

// Runs after OpenSSL's own verification of each certificate; the handler may veto, never rescue.
int VerifyCertificate(int preverifyOk, X509_STORE_CTX* store) {
  // OpenSSL passes no user pointer here, so the handler is reached from the store to its SSL and
  // on to the context's app data, where InstallVerifier put it.
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* handler = ssl ? static_cast<CertificateHandler*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl))) : nullptr;
  if (!preverifyOk || !handler) return preverifyOk;
  CertificateData data;
  data.depth = X509_STORE_CTX_get_error_depth(store);
  data.chainVerified = true;
  if (X509* cert = X509_STORE_CTX_get_current_cert(store)) {
    // With a null der, i2d_X509 allocates the buffer itself, so it has to go back through
    // OPENSSL_free once copied.
    unsigned char* der = nullptr;
    int length = i2d_X509(cert, &der);
    if (length > 0) data.der.assign(der, der + length);
    OPENSSL_free(der);
  }
  if (handler->ValidateCertificate(data)) return 1;
  // Records the veto as the reason; otherwise the store would still hold the verdict of the check
  // that passed.
  X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

// libcurl calls this while setting up a TLS connection. The context gets a raw pointer; the
// request's shared pointer keeps the handler alive.
CURLcode InstallVerifier(CURL*, void* sslContext, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(sslContext);
  SSL_CTX_set_app_data(ctx, user);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyCertificate);
  return CURLE_OK;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const Form& form) {
  std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
  // Form and body are both copied, so changing the caller's form afterwards does not affect this
  // request.
  request->form_ = form;
  request->postData_ = form.data();
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

// HttpClient holds raw pointers, so a request destroyed in flight must leave its list first.
WebRequest::~WebRequest() { Abort(); }

void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  HttpClient& client = HttpClient::Instance();
  CURL* easy = curl_easy_init();
  if (!easy) {
    // easy_ is still null and the client was never joined, so Finish just records the failure and
    // isDone() turns true.
    Finish(CURLE_FAILED_INIT, 0, "Cannot create the request");
    return;
  }
  easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // Lets HttpClient::Step get from a finished easy handle back to this request.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  // A reply that announces its size is refused before any of it is read.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is an answer of its own (a failure), never a hop to a place the caller did not name.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (certificateHandler_) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, InstallVerifier);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, certificateHandler_.get());
    // A resumed session skips the handler, so every connection of this request shakes hands anew.
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  }
  // curl_easy_setopt is variadic and reads these options as long, hence the type. With a stall
  // limit of 30, connecting may take 30 s, and a transfer averaging under 1 byte per second for 30
  // s fails.
  long stall = client.stallSeconds();
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, stall);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stall);
  if (timeout_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout_));
  if (method_ == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so postData_ must not change while in flight.
    // The explicit size keeps a body with zero bytes whole.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postData_.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(postData_.size()));
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : form_.headers()) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // A form post needs no "100 continue" round trip.
    headers = curl_slist_append(headers, "Expect:");
    // libcurl does not copy the list either; it is kept here and freed after the easy handle.
    headers_ = headers;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }
  client.Add(this);
}

// Stepping may also complete other requests. An unsent request counts as done although its result
// is still InProgress, so check sent() to tell them apart.
bool WebRequest::isDone() const {
  if (!sent_) return true;
  if (!done_) HttpClient::Instance().Step();
  return done_;
}

void WebRequest::Abort() {
  if (easy_) {
    // The handle must leave the multi handle before its cleanup. A finished request has a null
    // easy_, so a late Abort keeps its result.
    HttpClient::Instance().Remove(this);
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
    if (!done_) {
      done_ = true;
      result_ = Result::ConnectionError;
      error_ = "Request aborted";
    }
  }
  if (headers_) {
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
  }
}

// Answering less than was given makes libcurl end the transfer with a write error.
size_t WebRequest::WriteBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  size_t bytes = size * count;
  // Covers replies that announce no size. The cap is 4194304 bytes: with 4194000 stored, a chunk
  // of 304 still fits and one of 305 ends the transfer.
  if (request->body_.size() + bytes > kMaxReplyBytes) {
    request->bodyTooLarge_ = true;
    return 0;
  }
  request->body_.append(data, bytes);
  return bytes;
}

void WebRequest::Finish(int curlCode, long status, const char* curlError) {
  done_ = true;
  responseCode_ = status;
  // Tested first because a stop by WriteBody reaches here as a plain write error, which would hide
  // the real cause.
  if (bodyTooLarge_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
    result_ = Result::ConnectionError;
    error_ = "Reply larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    body_.clear();
    engine::Log::Error(method_ + " " + url_ + ": " + error_ + ", transfer stopped");
  } else if (curlCode != CURLE_OK) {
    result_ = Result::ConnectionError;
    // The error buffer can be empty even on failure; libcurl's generic text for the code then
    // stands in.
    error_ = curlError && *curlError ? curlError : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status < 200 || status >= 300) {
    // A redirect's body is the redirect's, not the reply asked for; only 2xx carries one.
    result_ = Result::ProtocolError;
    // The prefix is fixed text, not the negotiated protocol version; 404 gives "HTTP/1.1 404 Not
    // Found".
    error_ = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status);
  } else {
    result_ = Result::Success;
  }
  if (easy_) {
    // Step has already taken the request off the multi handle, so cleanup is allowed here.
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
  }
  if (headers_) {
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
  }
}

const char* ReasonPhrase(long status) {
  switch (status) {
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // The 500 test comes first since such codes also pass the 400 test: 505 gives "Server Error",
    // 418 "Client Error", 204 "Unknown".
    default: return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Unknown";
  }
}

}  // namespace net
