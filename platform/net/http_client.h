// The process's one libcurl multi handle. Requests join it on Send and leave it when they end;
// Step() advances every transfer without blocking and is called from the frame loop (every
// WebRequest::isDone does it too, so a routine that waits on a request keeps it moving).
#pragma once

#include <memory>
#include <vector>

namespace net {

class WebRequest;

class HttpClient {
 public:
  static HttpClient& Instance();

  // Advances all transfers and completes the finished ones. Main loop only.
  void Step();
  // Waits up to milliseconds for network activity, then steps. For loops that have nothing else
  // to do, such as tests waiting on a local server.
  void Poll(int milliseconds);
  size_t inFlight() const { return active_.size(); }
  // Drops the kept-alive connections of finished requests (in-flight ones are left alone), so a
  // server being stopped is not kept waiting on idle connections.
  void CloseIdleConnections();

  // Seconds without any transfer progress (and the connect limit) after which a request fails.
  static constexpr int kDefaultStallSeconds = 30;
  void SetStallSeconds(int seconds) { stallSeconds_ = seconds; }
  int stallSeconds() const { return stallSeconds_; }

 private:
  friend class WebRequest;
  HttpClient();
  ~HttpClient();
  void Add(WebRequest* request);
  void Remove(WebRequest* request);

  void* multi_ = nullptr;  // CURLM*
  std::vector<WebRequest*> active_;
  int stallSeconds_ = kDefaultStallSeconds;
  bool stepping_ = false;
};

}  // namespace net
