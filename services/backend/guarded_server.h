// The HTTP server with limits a hostile or broken client cannot get around. httplib serves each
// connection on one worker thread; its own loop bounds only each single read, so a client that
// trickles its headers, or sits idle, holds a worker for as long as it likes, and it reads the
// next request into a buffer it then throws away, dropping pipelined requests. Our connection
// loop keeps one buffer for the whole connection and gives every request a deadline.
#pragma once

#include <httplib.h>

#include <chrono>

namespace backend {

struct ConnectionLimits {
  // From the first byte of a request to the end of its body.
  std::chrono::milliseconds request{10000};
  // Waiting for the next request on a kept-alive connection.
  std::chrono::milliseconds idle{5000};
  // Any one read or write making no progress.
  std::chrono::milliseconds stall{5000};
  size_t requestsPerConnection = 100;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionLimits limits) : limits_(limits) {}

  // Answers the current request, then closes its connection (for a handler or a hook).
  static void CloseAfterReply(httplib::Response& res);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

}  // namespace backend
