// A PostgreSQL database of the test's own on the cluster that CHESS_TEST_POSTGRES names
// (scripts/test starts one); dropped again afterwards. Without the variable the PostgreSQL cases
// skip, saying so.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <pqxx/pqxx>
#include <random>
#include <string>
#include <vector>

namespace backend_test {

inline constexpr const char* kPostgresSkipped =
    "PostgreSQL cases not run: CHESS_TEST_POSTGRES names no cluster (scripts/test starts one and sets it)";

// The cluster's maintenance database, as a URI ("postgresql://user@host:port/postgres").
inline std::optional<std::string> PostgresServer() {
  const char* address = std::getenv("CHESS_TEST_POSTGRES");
  if (!address || !*address) return std::nullopt;
  return std::string(address);
}

// The same server's database `name`: the URI with its path replaced.
inline std::string WithDatabase(const std::string& server, const std::string& name) {
  size_t authority = server.find("://") + 3;
  size_t path = server.find('/', authority);
  size_t query = server.find('?', authority);
  std::string tail = query == std::string::npos ? "" : server.substr(query);
  return server.substr(0, std::min(path, query)) + "/" + name + tail;
}

class PgTestDatabase {
 public:
  explicit PgTestDatabase(std::string server) : server_(std::move(server)) {
    static std::atomic<int> counter{0};
    std::random_device random;
    name_ = "chess_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(random() % 100000);
    Admin("CREATE DATABASE " + name_);
    address_ = WithDatabase(server_, name_);
  }
  ~PgTestDatabase() {
    try {
      Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "could not drop " << name_ << ": " << e.what();
    }
  }
  PgTestDatabase(const PgTestDatabase&) = delete;
  PgTestDatabase& operator=(const PgTestDatabase&) = delete;

  const std::string& Address() const { return address_; }
  const std::string& Name() const { return name_; }

  // Statements straight on the database, as an operator would run them.
  void Exec(const std::string& sql) {
    pqxx::connection connection(address_);
    pqxx::work tx(connection);
    tx.exec(sql);
    tx.commit();
  }
  std::vector<std::vector<std::optional<std::string>>> Query(const std::string& sql) {
    pqxx::connection connection(address_);
    pqxx::work tx(connection);
    std::vector<std::vector<std::optional<std::string>>> out;
    for (const auto& row : tx.exec(sql)) {
      auto& values = out.emplace_back();
      for (const auto& field : row) {
        values.push_back(field.is_null() ? std::nullopt : std::optional<std::string>(field.as<std::string>()));
      }
    }
    return out;
  }

 private:
  // CREATE and DROP DATABASE cannot run inside a transaction.
  void Admin(const std::string& sql) {
    pqxx::connection connection(server_);
    pqxx::nontransaction tx(connection);
    tx.exec(sql);
  }

  std::string server_;
  std::string name_;
  std::string address_;
};

}  // namespace backend_test
