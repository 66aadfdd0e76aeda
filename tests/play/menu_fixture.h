#pragma once

// The game from its title screen, driven by touches: every scene of the scene list, English
// texts, a fresh store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/debug.h"
#include "frame/exit_dialog.h"
#include "frame/localization.h"
#include "frame/main_manager.h"
#include "frame/save_data.h"
#include "frame/scene_loader.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_toggle.h"
#include "platform/store/prefs.h"
#include "play/game_setting_manager.h"
#include "play/piece_manager.h"
#include "scenes/scene_list.h"
#include "servicekit/account_deletion_manager.h"
#include "servicekit/general.h"
#include "servicekit/market_induction.h"
#include "servicekit/rate_dialog.h"
#include "servicekit/url.h"
#include "tests/play/game_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
    store::Prefs::SetInt(SaveData::JapaneseKey, 0);
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    GameSettingManager::PersonOnline.reset();
    AccountDeletionManagerBase::ResetDeleted();
    MainManager::UseAdVideo = false;
    ExitDialog::ServerButtonTitleString.clear();
    ExitDialog::ServerButtonTitleStringEn.clear();
    ExitDialog::ServerButtonUrlString.clear();
    uploader = std::make_shared<RecordingUploader>();
    PlayHooks::Current().uploader = uploader;
    SaveData::SetChessAnime(false);
    // The title fetches the back-end's settings; here no back-end answers (a closed port), so
    // the run keeps its defaults whatever else listens on this machine.
    Tarvo::Url::SetInstance(nullptr);
    Tarvo::Url::UseBackend("http://127.0.0.1:1");
    ResetServerSettings();
  }
  static void ResetServerSettings() {
    GeneralController::RateDialogShowCount = 3;
    GeneralController::RateDialogShowWin = 0;
    MarketInduction::ResetStatics();
    RateDialog::ResetStatics();
  }
  void TearDown() override {
    ResetServerSettings();
    Tarvo::Url::SetInstance(nullptr);
    input.reset();
    harness.reset();
    PlayHooks::Current() = PlayHooks();
    AccountDeletionManagerBase::ResetDeleted();
    PieceManager::LoadKifuNo = 0;
    PieceManager::KnightTour = false;
    Debug::SetIsDebugBuild(false);
    store::Prefs::DeleteAll();
    Localization::ResetInstance();
  }

  void Boot(const std::string& scene = scenes::kTitle) {
    harness = std::make_unique<test_support::Harness>();
    input = std::make_unique<test_support::InputScript>(*harness);
    input->SetScreen(1080, 1920);
    SaveData::SetLanguage();
    scenes::RegisterScenes();
    harness->Boot(scene);
    harness->Step(2);
  }

  // Steps through the fade until the scene is showing and the change is over.
  bool Reach(const std::string& scene) {
    bool ok = harness->StepUntil(
        [&] { return harness->ActiveSceneName() == scene && !SceneLoader::IsActive(); }, 300);
    harness->Step(1);
    return ok;
  }
  bool Click(const std::string& button) { return harness->ClickButton(button); }
  // "Row/Child" finds the first active object named Row, then its child.
  engine::GameObject* FindPath(const std::string& path) const {
    std::size_t slash = path.find('/');
    engine::GameObject* go = harness->Find(path.substr(0, slash));
    if (!go || slash == std::string::npos) return go;
    engine::Transform* child = go->transform()->Find(path.substr(slash + 1));
    return child ? child->gameObject() : nullptr;
  }
  // A touch on the widget's centre: whatever covers it takes the touch.
  bool Tap(const std::string& path) {
    engine::GameObject* go = FindPath(path);
    auto at = go ? input->ScreenPointOf(go) : std::nullopt;
    if (!at) return false;
    input->Tap(*at);
    return true;
  }

  // Opens the drop-down by a tap and taps its entry.
  void Choose(const std::string& dropdown, int index) {
    ASSERT_TRUE(Tap(dropdown)) << dropdown;
    engine::Transform* list = harness->Find(dropdown)->transform()->Find("Dropdown List");
    ASSERT_NE(list, nullptr) << dropdown << " did not open";
    engine::GameObject* item = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
      engine::GameObject* child = list->GetChild(i)->gameObject();
      if (child->name().rfind("Item " + std::to_string(index) + ":", 0) == 0) item = child;
    }
    ASSERT_NE(item, nullptr) << dropdown << " has no entry " << index;
    auto at = input->ScreenPointOf(item);
    ASSERT_TRUE(at);
    input->Tap(*at);
    harness->Step(1);
  }
  engine::Dropdown* Dropdown(const std::string& name) const { return harness->FindComponent<engine::Dropdown>(name); }
  engine::Toggle* Toggle(const std::string& name) const { return harness->FindComponent<engine::Toggle>(name); }
  std::string Caption(const std::string& dropdown) const {
    engine::Dropdown* d = Dropdown(dropdown);
    return d && d->captionText() ? d->captionText()->text() : "";
  }

  std::unique_ptr<test_support::Harness> harness;
  std::unique_ptr<test_support::InputScript> input;
  std::shared_ptr<RecordingUploader> uploader;
};
