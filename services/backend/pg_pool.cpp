#include "services/backend/pg_pool.h"

#include <poll.h>

#include <pqxx/pqxx>

namespace backend {

PgPool::PgPool(std::string address, size_t limit) : address_(std::move(address)), limit_(limit) {}

PgPool::~PgPool() = default;

PgPool::Lease::Lease(PgPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

PgPool::Lease::~Lease() { pool_.Return(std::move(connection_), discard_); }

namespace {

// An idle connection has nothing to read. One that has was closed by the server (its farewell
// and the end of the stream are waiting: a restart, a terminated session) or holds a message
// we never asked for: either way a fresh one is safer. Found before anything is sent, so no
// statement is ever left in doubt by it.
bool LooksClosed(const pqxx::connection& connection) {
  pollfd p{connection.sock(), POLLIN | POLLRDHUP, 0};
  return p.fd < 0 || ::poll(&p, 1, 0) != 0;
}

}  // namespace

PgPool::Lease PgPool::Acquire() {
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
    while (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      if (!LooksClosed(*connection)) return Lease(*this, std::move(connection));
      --open_;
    }
    ++open_;
  }
  try {
    return Lease(*this, Open());
  } catch (...) {
    std::lock_guard lock(mutex_);
    --open_;
    freed_.notify_one();
    throw;
  }
}

// Every transaction of ours relies on read committed: a deletion's later statements must see
// the reports that committed while it waited for their user's lock. A database whose default
// is stricter would otherwise leave those rows behind.
std::unique_ptr<pqxx::connection> PgPool::Open() {
  auto connection = std::make_unique<pqxx::connection>(address_);
  // Kept by the connection, so it holds even where libpqxx reopens a broken one by itself.
  connection->set_variable("default_transaction_isolation", "'read committed'");
  return connection;
}

void PgPool::DropIdle() {
  std::vector<std::unique_ptr<pqxx::connection>> dropped;
  {
    std::lock_guard lock(mutex_);
    open_ -= idle_.size();
    dropped.swap(idle_);
    freed_.notify_all();
  }
}

void PgPool::Return(std::unique_ptr<pqxx::connection> connection, bool discard) {
  if (!connection) return;
  std::lock_guard lock(mutex_);
  if (discard || !connection->is_open()) {
    --open_;
  } else {
    idle_.push_back(std::move(connection));
  }
  freed_.notify_one();
}

}  // namespace backend
