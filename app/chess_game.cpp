// The game. `chess-game --headless --frames N` runs the scenes with the stored settings and no
// window for N frames; without --headless the same scenes play in a window (until it is closed,
// or for N frames when --frames is given). `--scene NAME` boots that scene in place of the default
// one, a developer entry such as `--scene ReferenceBoard`.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "frame/save_data.h"
#include "platform/desktop/desktop_app.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/scene.h"
#include "platform/store/prefs.h"
#include "scenes/scene_list.h"
#include "servicekit/account_deletion_manager.h"
#include "servicekit/message_pack_serializer.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

namespace {

struct GameOptions {
  bool headless = false;
  long frames = 600;
  bool framesGiven = false;
  std::string store;  // empty: the user's data folder
  std::string backend;  // empty: the address in the endpoint asset
  std::string scene;    // a developer entry: boot this scene instead of the default
  std::string error;
};

GameOptions ParseOptions(const std::vector<std::string>& args) {
  GameOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames" && hasValue) {
      char* end = nullptr;
      options.frames = std::strtol(args[++i].c_str(), &end, 10);
      options.framesGiven = true;
      if (!end || *end || options.frames < 0) options.error = "--frames needs a whole number";
    } else if (a == "--store" && hasValue) {
      options.store = args[++i];
    } else if (a == "--backend" && hasValue) {
      options.backend = args[++i];
    } else if (a == "--scene" && hasValue) {
      options.scene = args[++i];
    } else {
      options.error = "unknown option " + a;
    }
  }
  return options;
}

// The player's identity at the back-end: registered on the first start, logged in on later ones.
// It lives beside every scene so that a slow reply still lands.
void SignInOnceTheGameHasStarted() {
  engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene, [] {
    engine::GameObject* user = engine::GameObject::Create("User");
    user->AddComponent<Tarvo::UserSample>();
    engine::DontDestroyOnLoad(user);
  });
}

int RunGame(const GameOptions& options) {
  if (!options.error.empty()) {
    std::cerr << "chess-game: " << options.error << "\n"
              << "usage: chess-game [--headless] [--frames N] [--store FILE] [--backend URL] [--scene NAME]\n";
    return 2;
  }
  if (!options.backend.empty() && !Tarvo::Url::UseBackend(options.backend)) {
    std::cerr << "chess-game: --backend needs an http(s) address such as http://127.0.0.1:18080\n";
    return 2;
  }
  store::Prefs::Open(options.store.empty() ? store::Prefs::DefaultPath() : std::filesystem::path(options.store));
  engine::Engine eng;
  SaveData::systemLanguageIsJapanese = [] {
    return engine::Application::systemLanguage() == engine::SystemLanguage::Japanese;
  };
  AccountDeletionManagerBase::RegisterLoadHook();
  MessagePackInitialize::Register();
  SignInOnceTheGameHasStarted();
  scenes::RegisterScenes();
  if (!options.scene.empty() && !engine::SceneManager::HasScene(options.scene)) {
    std::cerr << "chess-game: no scene named " << options.scene << "\n";
    return 2;
  }
  const std::string boot = options.scene.empty() ? scenes::kTitle : options.scene;
  if (!options.headless) {
    desktop::RunOptions run;
    run.maxFrames = options.framesGiven ? options.frames : 0;
    int rc = desktop::RunInWindow(eng, run, [&eng, &boot] {
      SaveData::SetLanguage();
      eng.Boot(boot);
    });
    store::Prefs::Save();
    return rc;
  }
  SaveData::SetLanguage();
  eng.Boot(boot);
  for (long frame = 0; frame < options.frames && !engine::Application::quitRequested(); ++frame) {
    eng.Step(1 / 60.0f);
  }
  store::Prefs::Save();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunGame(ParseOptions(std::vector<std::string>(argv + 1, argv + argc))); }
