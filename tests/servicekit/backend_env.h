// The real back-end in-process on a free loopback port, its database and the game's store in a
// fresh folder, and the endpoint table pointed at it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/store/prefs.h"
#include "servicekit/url.h"
#include "services/backend/server.h"
#include "tests/support/temp_dir.h"

namespace rest_test {

class BackendEnv {
 public:
  BackendEnv() {
    backend::ServerOptions options;
    options.dbPath = (dir / "backend.sqlite3").string();
    options.seedPath = std::string(CHESS_ASSETS_DIR) + "/backend/seed.sql";
    options.log = [](std::string_view) {};
    server.emplace(options);
    int port = server->Start();
    Tarvo::Url::SetInstance(nullptr);
    EXPECT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:" + std::to_string(port)));
    store::Prefs::Open(dir / "prefs.dat");
  }
  ~BackendEnv() {
    store::Prefs::Close();
    net::HttpClient::Instance().CloseIdleConnections();
    server->Stop();
    server.reset();
    Tarvo::Url::SetInstance(nullptr);
  }
  BackendEnv(const BackendEnv&) = delete;
  BackendEnv& operator=(const BackendEnv&) = delete;

  test_support::TempDir scratch{"chess-rest-test"};
  std::filesystem::path dir = scratch.path();
  std::optional<backend::BackendServer> server;
};

}  // namespace rest_test
