// The back-end's connections on an event loop (Boost.Asio) run by a few threads: it accepts,
// reads every request whole under its deadlines, then serves it and writes the reply. A
// connection that is idle or still sending its request costs a socket and a timer, never a
// thread; a thread is busy with a connection only while its whole request is being served.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "services/backend/guarded_server.h"

namespace backend {

class Connection;

class ConnectionLoop {
 public:
  // Serves one request's bytes on a loop thread; returns the reply's bytes.
  using Serve = std::function<GuardedServer::Served(std::string_view request, RequestEnd end, bool last,
                                                    const Endpoints& endpoints)>;

  // `threads` run the loop, and so serve that many requests at once. `refusal` is written whole
  // to a connection over the limit before it is closed.
  ConnectionLoop(ConnectionLimits limits, size_t maxBodyBytes, size_t threads, Serve serve, std::string refusal);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Binds and listens; throws "cannot listen on HOST:PORT" when the address is taken (no other
  // process may share the port) or cannot be had. Returns the port.
  int Listen(const std::string& host, int port);
  // Serves on the calling thread and the loop's other threads until Stop; Listen first.
  void Run();
  // Stops taking connections, lets the requests being served answer (for at most the stall
  // limit), then ends Run. Safe from any thread, before Run too.
  void Stop();

 private:
  friend class Connection;
  using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;

  void Accept();
  void Sweep();
  void BeginStop();
  void Forget(const std::shared_ptr<Connection>& connection);
  void Refuse(boost::asio::ip::tcp::socket socket);
  // Takes `bytes` from the budget for requests in reading, unless that would overdraw it; two
  // connections read on two threads cannot both take the last of it.
  bool Reserve(size_t bytes);

  ConnectionLimits limits_;
  size_t maxBodyBytes_;
  size_t maxConnections_;
  size_t threads_;
  Serve serve_;
  std::string refusal_;
  boost::asio::io_context io_;
  // The acceptor, its pause, the sweep and the stop run on this strand, one at a time.
  Strand acceptStrand_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer pause_;  // accepting again after running out of descriptors; the stop's grace
  boost::asio::steady_timer sweep_;  // ends the waits whose time is up
  std::mutex mutex_;                 // guards connections_
  std::unordered_set<std::shared_ptr<Connection>> connections_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> buffered_{0};  // of the requests being read, against limits_.bufferedBytes
};

}  // namespace backend
