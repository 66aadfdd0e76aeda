#pragma once

// The game from its title screen against the real back-end on a free loopback port: the title
// fetches the seeded settings rows, and the rows can be changed in the back-end's database
// before the game asks.
#include <string>

#include "platform/engine/application.h"
#include "services/backend/database.h"
#include "servicekit/url.h"
#include "tests/play/menu_fixture.h"
#include "tests/servicekit/backend_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/serve_steps.h"

class BackendMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Tarvo::Url::SetInstance(nullptr);
    ASSERT_TRUE(Tarvo::Url::UseBackend("http://127.0.0.1:" + std::to_string(backend.server->Port())));
    Debug::SetIsDebugBuild(true);
  }

  // Steps frames, letting the back-end answer between them, until pred holds.
  bool StepUntilServed(const std::function<bool()>& pred, double seconds = 10) {
    return test_support::StepUntilServed(*harness, pred, seconds);
  }
  // The title (or any screen with the settings component) has applied this fetch's rows.
  bool SettingsApplied(int fetches = 1) {
    bool ok = StepUntilServed([&] { return log.Count("アプリ情報チェック") >= fetches; });
    harness->Step(2);
    return ok;
  }
  void ExecOnBackend(const std::string& sql) {
    backend::Database db((backend.dir / "backend.sqlite3").string());
    db.ExecScript(sql);
  }
  // The desktop: no store app, so store links open the store's web page.
  void OnTheDesktop() { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
  std::string WebStorePage() const {
    return "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
  }

  rest_test::BackendEnv backend;
  test_support::LogCapture log;
};
