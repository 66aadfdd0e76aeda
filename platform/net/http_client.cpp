#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/net/web_request.h"

namespace net {

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

// Requests outlive nothing: by process exit the ones still in flight are simply dropped.
HttpClient::~HttpClient() {
  for (WebRequest* request : active_) curl_multi_remove_handle(multi_, request->easy_);
  active_.clear();
  curl_multi_cleanup(multi_);
}

void HttpClient::Add(WebRequest* request) {
  active_.push_back(request);
  curl_multi_add_handle(multi_, request->easy_);
}

void HttpClient::Remove(WebRequest* request) {
  auto it = std::find(active_.begin(), active_.end(), request);
  if (it == active_.end()) return;
  active_.erase(it);
  curl_multi_remove_handle(multi_, request->easy_);
}

void HttpClient::Step() {
  // A completion may run code that waits on another request; one level of stepping is enough.
  if (stepping_ || active_.empty()) return;
  stepping_ = true;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    char* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    auto* request = reinterpret_cast<WebRequest*>(owner);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    Remove(request);
    request->Finish(code, status, request->errorBuffer_);
  }
  stepping_ = false;
}

void HttpClient::CloseIdleConnections() {
  // The connection cache belongs to the multi handle; only a handle with nothing in flight can
  // be swapped for a fresh one.
  if (!active_.empty()) return;
  curl_multi_cleanup(multi_);
  multi_ = curl_multi_init();
}

void HttpClient::Poll(int milliseconds) {
  if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
  Step();
}

}  // namespace net
