// Low-level pieces for the HTTP client tests: a socket listening on a free loopback port, and a
// wait for one request that steps the client without the engine.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/web_request.h"

namespace rest_test {

// Bound and listening on construction. Nothing answers on its own: the kernel completes
// connections into the queue until someone accepts them.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackListener() { close(fd_); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }
  std::string Address(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Polls the client until the request is done or the real-time limit passes; true when done.
inline bool WaitForRequest(const net::WebRequest& request, std::chrono::seconds limit = std::chrono::seconds(5)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) net::HttpClient::Instance().Poll(5);
  return request.isDone();
}

}  // namespace rest_test
