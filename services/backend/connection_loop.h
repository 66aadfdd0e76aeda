// The back-end's connections on one event-loop thread (Boost.Asio): it accepts, reads every
// request whole under its deadlines, hands it to a worker, and writes the worker's reply. A
// connection that is idle or still sending its request costs a socket and a timer, never a
// worker thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "services/backend/guarded_server.h"

namespace backend {

class Connection;

class ConnectionLoop {
 public:
  // Runs on a worker with one request's bytes; returns the reply's bytes.
  using Serve = std::function<GuardedServer::Served(std::string_view request, RequestEnd end, bool last,
                                                    const Endpoints& endpoints)>;

  // `refusal` is written whole to a connection over the limit before it is closed.
  ConnectionLoop(ConnectionLimits limits, size_t maxBodyBytes, size_t workers, Serve serve, std::string refusal);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Binds and listens; throws "cannot listen on HOST:PORT" when the address is taken (no other
  // process may share the port) or cannot be had. Returns the port.
  int Listen(const std::string& host, int port);
  // Serves until Stop; Listen first.
  void Run();
  // Stops taking connections, lets the requests being served answer (for at most the stall
  // limit), then ends Run. Safe from any thread, before Run too.
  void Stop();

 private:
  friend class Connection;

  void Accept();
  void BeginStop();
  void Forget(const std::shared_ptr<Connection>& connection);
  void Refuse(boost::asio::ip::tcp::socket socket);

  ConnectionLimits limits_;
  size_t maxBodyBytes_;
  size_t maxConnections_;
  Serve serve_;
  std::string refusal_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer pause_;  // accepting again after the process ran out of descriptors
  std::unordered_set<std::shared_ptr<Connection>> connections_;
  bool stopping_ = false;
  size_t buffered_ = 0;  // of the requests being read, against limits_.bufferedBytes
  // Every read lands here first: the loop runs one read at a time, and an idle connection holds no
  // buffer of its own.
  std::array<char, 16 * 1024> readBuffer_{};
  // Last, so that it is joined before anything its jobs touch is destroyed.
  boost::asio::thread_pool workers_;
};

}  // namespace backend
