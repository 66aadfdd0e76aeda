// A thin RAII layer over one SQLite connection. Values always go in through bind calls: no
// text from a request is ever spliced into SQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/store_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQL's ?1.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, int64_t value);
  Statement& BindNull(int index);

  // True while a row is available; false when the statement has finished.
  bool Step();
  void Run();

  int Columns() const;
  int64_t Int(int column) const;
  std::optional<std::string> Text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  enum class Mode { ReadWrite, ReadOnly };
  // ReadWrite creates a missing file; ReadOnly opens an existing one as it is, untouched.
  explicit Database(const std::string& path, Mode mode = Mode::ReadWrite);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // For our own fixed scripts only (schema, seed); never for request data.
  void ExecScript(const std::string& sql);
  Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
  int64_t Changes() const;

 private:
  sqlite3* db_ = nullptr;
};

// Runs a block of statements as one write transaction; rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace backend
