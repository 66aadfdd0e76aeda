// The online pieces of "Game": the exchange object with its connecting overlay, the waiting
// dialog of a host without an opponent yet, the opponent-found screen, and the result panel's
// message box for the rematch answer and a lost connection.
#include "frame/localization_text.h"
#include "frame/scene_change.h"
#include "online/network_manager_custom.h"
#include "online/online_game_manager.h"
#include "platform/engine/scene.h"
#include "play/change_result_ui.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/ui_kit.h"

namespace scenes::game_parts {

namespace {

using engine::GameObject;
using namespace ui_kit;

GameObject* LayerOf(GameObject* window) { return window->transform()->parent()->gameObject(); }

// Until the game pack arrives the board takes no touch: the overlay covers it.
void BuildExchange(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("OnlineInitFilter", canvas, {820, 300});
  MakeText("OnlineInitText", window, {0.5f, 0.5f}, {0, 0}, {760, 200}, "net14", 52);
  GameObject* filter = LayerOf(window);
  filter->SetActive(false);
  auto* exchange = engine::GameObject::Create("OnlineGameManager")->AddComponent<OnlineGameManager>();
  exchange->onlineInitFilter = filter;
  exchange->pieceManager = &pm;
}

// The host plays the computer while it waits; leaving the wait ends the matchmaking.
void BuildWaitingDialog(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("WaitingDialog", canvas, {820, 460});
  MakeText("WaitingText", window, {0.5f, 1}, {0, -120}, {760, 140}, "net2", 48);
  engine::Ref<GameObject> dialog = LayerOf(window);
  MakeButton("WaitingClose", window, {0.5f, 0}, {-190, 100}, {320, 110}, "t16", [dialog] {
    if (dialog) dialog->SetActive(false);
  });
  MakeButton("WaitingLeave", window, {0.5f, 0}, {190, 100}, {320, 110}, "net11", [] {
    if (NetworkManagerCustom* network = NetworkManagerCustom::Instance.get()) network->Disconnect();
    SceneChange::FadeInOut(engine::SceneManager::HasScene("Title") ? "Title" : "Game");
  });
  pm.waitingDialog = dialog;
  dialog->SetActive(false);
}

void BuildMatchingCanvas(PieceManager& pm, GameObject* canvas) {
  GameObject* layer = MakeStretch("MatchingCanvas", canvas)->gameObject();
  layer->AddComponent<engine::Image>()->SetColor(palette::panel);
  MakeText("MatchingText", layer, {0.5f, 0.5f}, {0, 0}, {900, 200}, "net16", 64);
  pm.matchingCanvas = layer;
  layer->SetActive(false);
}

// Over the result panel: "waiting for your opponent's answer" after a rematch request, and the
// lost-connection message; its button leaves the match.
void BuildRetryDialog(PieceManager& pm, GameObject* canvas) {
  ChangeResultUI* panel = pm.changeResultUI.get();
  if (!panel) return;
  GameObject* window = ModalWindow("RetryDialog", canvas, {820, 460});
  engine::Text* text = MakeText("RetryDialogText", window, {0.5f, 1}, {0, -130}, {760, 180}, "net5", 46);
  engine::Ref<ChangeResultUI> ref(panel);
  engine::Button* leave = MakeButton("RetryDialogButton", window, {0.5f, 0}, {0, 100}, {520, 110}, "net3", [ref] {
    if (ref) ref->ClickTitle();
  });
  panel->retryDialog = LayerOf(window);
  panel->retryDialogText = text->GetComponent<LocalizationText>();
  panel->retryDialogButtonText = leave->GetComponentInChildren<LocalizationText>(true);
  panel->retryDialog->SetActive(false);
}

}  // namespace

void BuildOnline(PieceManager& pm, GameObject* canvas) {
  BuildExchange(pm, canvas);
  BuildWaitingDialog(pm, canvas);
  BuildMatchingCanvas(pm, canvas);
  BuildRetryDialog(pm, canvas);
}

}  // namespace scenes::game_parts
