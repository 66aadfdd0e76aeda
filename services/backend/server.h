// The back-end's HTTP front: one POST route per action, MessagePack replies, one log line
// per request. Binds to loopback unless told otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "services/backend/guarded_server.h"
#include "services/backend/store.h"

namespace backend {

struct Action;
class ConnectionLoop;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  std::string dbPath;  // a SQLite file or a PostgreSQL connection string (OpenStore)
  std::string seedPath;
  // Where request lines and errors go; stderr when unset.
  std::function<void(std::string_view)> log;
  ConnectionLimits limits;
};

inline constexpr size_t kMaxBodyBytes = 1 << 20;
// The connection loop's threads. Each is taken only while it serves a request that has arrived
// whole, so a few are enough; more would only wait for the store's writer lock.
inline constexpr size_t kWorkerThreads = 32;

class BackendServer {
 public:
  explicit BackendServer(ServerOptions options);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds the listening socket; throws when the address is taken, also by another process.
  // Returns the port.
  int Bind();
  // Serves until Stop; Bind first.
  void Run();
  // Bind and serve on a thread of our own.
  int Start();
  void Stop();

  int Port() const { return port_; }
  Store& GetStore() { return *store_; }

 private:
  void Route();
  void Handle(const Action& action, const std::string& body, httplib::Response& res);
  void Log(std::string_view line) const;

  ServerOptions options_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<GuardedServer> http_;
  // After what its threads use, so that they are joined first.
  std::unique_ptr<ConnectionLoop> loop_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace backend
