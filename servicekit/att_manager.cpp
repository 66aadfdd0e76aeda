/*
 * Passes the start scene on to "Main". ATTFirst runs on Awake and gives its manager a load action,
 * which Check calls at once; if the manager is missing or the call throws, the same action runs
 * from the catch, so the game still starts.
 */
#include "servicekit/att_manager.h"

#include <stdexcept>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_graphic.h"

namespace {
constexpr const char* kMainScene = "Main";
}

void ATTManager::LanguageContent::SetUp() {
  // The language check is a replaceable callable; while none is set, the texts are English.
  const bool japanese = SaveData::systemLanguageIsJapanese && SaveData::systemLanguageIsJapanese();
  if (title) title->SetText(japanese ? "トラッキングについて" : "About tracking");
  if (message) message->SetText(japanese ? "広告の表示に使用します。" : "Used to show ads.");
  if (button) button->SetText(japanese ? "次へ" : "Next");
}

void ATTManager::Check(const std::function<void()>& action) {
  if (action) action();
}

void ATTManager::CallbackFunction(int /*status*/) {
  if (finishAction) finishAction();
}

void ATTFirst::Awake() {
  auto loadMain = [] { engine::SceneManager::LoadScene(kMainScene); };
  try {
    if (!attManager) throw std::runtime_error("attManager is not set");
    attManager->Check(loadMain);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("ATTFirst error: ") + e.what());
    loadMain();
  }
}
