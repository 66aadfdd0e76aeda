// chess-backend: the game's HTTP back-end on loopback.
//   chess-backend [--port N] [--db PATH|CONNINFO] [--seed PATH] [--host ADDR]
//   chess-backend --db CONNINFO --import FILE.sqlite3
// --db names a SQLite file, or a PostgreSQL database by its connection string
// ("postgresql://user@host/db" or "host=... dbname=..."), which several back-ends may share.
// --import copies a SQLite database into an empty PostgreSQL one and exits.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "services/backend/data_path.h"
#include "services/backend/database_address.h"
#include "services/backend/form.h"
#include "services/backend/open_file_limit.h"
#include "services/backend/server.h"
#include "services/backend/store_import.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: chess-backend [--port N] [--db PATH|CONNINFO] [--seed PATH] [--host ADDR]\n"
               "       chess-backend --db CONNINFO --import FILE.sqlite3\n");
  return 2;
}

bool ParseArgs(int argc, char** argv, backend::ServerOptions& options, std::string& importPath) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--port") {
      auto port = backend::ParseDecimal(value, 0, 65535);
      if (!port) return false;
      options.port = static_cast<int>(*port);
    } else if (arg == "--db") {
      options.dbPath = value;
    } else if (arg == "--seed") {
      options.seedPath = value;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--import") {
      importPath = value;
    } else {
      return false;
    }
  }
  return true;
}

// One line per table, so the operator can compare the counts with the old file's.
int Import(const std::string& sqlitePath, const std::string& pgAddress) {
  try {
    int64_t total = 0;
    for (const auto& [table, rows] : backend::ImportSqlite(sqlitePath, pgAddress)) {
      std::printf("%s: %lld rows\n", table.c_str(), static_cast<long long>(rows));
      total += rows;
    }
    std::printf("imported %lld rows from %s into %s\n", static_cast<long long>(total), sqlitePath.c_str(),
                backend::RedactedAddress(pgAddress).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chess-backend: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  backend::ServerOptions options;
  options.port = 18080;
  options.seedPath = std::string(CHESS_ASSETS_DIR) + "/backend/seed.sql";
  std::string importPath;
  if (!ParseArgs(argc, argv, options, importPath)) return Usage();
  if (!importPath.empty()) {
    if (!backend::IsPostgresAddress(options.dbPath)) {
      std::fprintf(stderr, "chess-backend: --import needs --db naming a PostgreSQL database\n");
      return 2;
    }
    return Import(importPath, options.dbPath);
  }

  // Signals are taken by sigwait below, so every worker thread must have them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    if (options.dbPath.empty()) options.dbPath = backend::DefaultDatabasePath();
    if (!backend::IsPostgresAddress(options.dbPath)) {
      std::filesystem::path parent = std::filesystem::path(options.dbPath).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent);
    }

    backend::RaiseOpenFileLimit();
    std::fprintf(stderr, "chess-backend database %s\n", backend::RedactedAddress(options.dbPath).c_str());
    backend::BackendServer server(options);
    int port = server.Start();
    std::fprintf(stderr, "chess-backend listening on %s:%d\n", options.host.c_str(), port);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "chess-backend stopping\n");
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chess-backend: %s\n", e.what());
    return 1;
  }
  return 0;
}
