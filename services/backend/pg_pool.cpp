#include "services/backend/pg_pool.h"

#include <pqxx/pqxx>

namespace backend {

PgPool::PgPool(std::string address, size_t limit) : address_(std::move(address)), limit_(limit) {}

PgPool::~PgPool() = default;

PgPool::Lease::Lease(PgPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

PgPool::Lease::~Lease() { pool_.Return(std::move(connection_), discard_); }

PgPool::Lease PgPool::Acquire() {
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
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
