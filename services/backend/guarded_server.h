// The HTTP server with limits a hostile or broken client cannot get around. httplib's own loop
// gives every connection a worker thread for as long as it stays open, so a crowd of clients that
// trickle their requests, or sit idle, holds every worker. Here the connection loop reads each
// request whole without taking a thread for it, and only then runs httplib's request handling
// over the buffered bytes; the reply is buffered too and written by the loop.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>

#include "services/backend/request_framing.h"

namespace backend {

struct ConnectionLimits {
  // From the first byte of a request to the end of its body.
  std::chrono::milliseconds request{10000};
  // Waiting for the next request on a kept-alive connection.
  std::chrono::milliseconds idle{5000};
  // Any one read or write making no progress.
  std::chrono::milliseconds stall{5000};
  size_t requestsPerConnection = 100;
  // Connections open at once; a newcomer beyond them is answered 503 and closed. The open-file
  // limit of the process may lower it (see ConnectionLoop).
  size_t connections = 4096;
  // Bytes of the requests being read, over all connections together: each may send a whole
  // body, but not all of them at once. A connection that would go past it is closed.
  size_t bufferedBytes = 256u << 20;
};

// Both ends of a connection, as httplib reports them to handlers.
struct Endpoints {
  std::string remoteIp;
  int remotePort = 0;
  std::string localIp;
  int localPort = 0;
};

class GuardedServer : public httplib::Server {
 public:
  struct Served {
    std::string reply;
    bool keepOpen = false;
  };

  explicit GuardedServer(ConnectionLimits limits) : limits_(limits) {}

  // Runs one request read by the connection loop, on the calling thread. `end` says
  // whether the bytes are a whole request or were cut short; `last` that the connection has
  // used up its requests.
  Served Serve(std::string_view request, RequestEnd end, bool last, const Endpoints& endpoints);

  // Answers the current request, then closes its connection (for a handler or a hook).
  static void CloseAfterReply(httplib::Response& res);
  // How the current request's bytes ended (for a handler reading the body).
  static RequestEnd CurrentRequestEnd();

  const ConnectionLimits& Limits() const { return limits_; }

 private:
  ConnectionLimits limits_;
};

}  // namespace backend
