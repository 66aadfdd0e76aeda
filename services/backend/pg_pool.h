// PostgreSQL connections handed to request threads one at a time. A pqxx connection must not be
// used by two threads at once, and opening one costs a round trip or more, so idle ones wait here.
// The pool never holds more than its limit: a crowd of requests waits for a connection rather
// than exhausting the server's connection slots, which other back-end processes share.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

namespace backend {

class PgPool {
 public:
  PgPool(std::string address, size_t limit);
  ~PgPool();

  class Lease {
   public:
    Lease(PgPool& pool, std::unique_ptr<pqxx::connection> connection);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() { return *connection_; }
    // The connection broke: it is closed rather than handed to the next request.
    void Discard() { discard_ = true; }

   private:
    PgPool& pool_;
    std::unique_ptr<pqxx::connection> connection_;
    bool discard_ = false;
  };

  // An idle connection, or a new one while fewer than the limit are open; otherwise waits.
  // Throws pqxx::broken_connection when a new one cannot be opened.
  Lease Acquire();
  // After one connection broke the others most likely did too (the server restarted): the idle
  // ones are closed, so the next requests open fresh ones instead of each meeting a dead one.
  void DropIdle();

 private:
  void Return(std::unique_ptr<pqxx::connection> connection, bool discard);
  std::unique_ptr<pqxx::connection> Open();

  std::string address_;
  size_t limit_;
  std::mutex mutex_;
  std::condition_variable freed_;
  size_t open_ = 0;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace backend
