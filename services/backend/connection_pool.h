// Connections handed to request threads one at a time. SQLite connections must not be shared
// between threads mid-statement, and opening one per request would be slow, so idle ones wait
// here for the next request.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/backend/database.h"

namespace backend {

class ConnectionPool {
 public:
  explicit ConnectionPool(std::string path) : path_(std::move(path)) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
    ~Lease() { pool_.Return(std::move(db_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Database& operator*() { return *db_; }
    Database* operator->() { return db_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Database> db_;
  };

  Lease Acquire();
  const std::string& Path() const { return path_; }

 private:
  void Return(std::unique_ptr<Database> db);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
};

}  // namespace backend
