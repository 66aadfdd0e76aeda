// The ways out of "Game", by a button and by the back key: a replay leads back to the records
// screen; a game between two computers can be left for the title at any time, with nothing
// recorded; in a game the player plays, the back key does what the Resign button does when a
// tap could reach it (the resignation question, or the knight's tour's own resignation).
#include "frame/scene_change.h"
#include "frame/scene_loader.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_draw_list.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes::game_parts {

namespace {

using engine::GameObject;

// A tap on the button's centre would reach it: it is shown, usable, and nothing lies over it.
bool ReachableByTap(engine::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
  auto* rt = dynamic_cast<engine::RectTransform*>(button->transform());
  if (!rt) return false;
  engine::Canvas::ForceUpdateCanvases();
  auto hits = engine::ui::RaycastAll(rt->screenRect().center());
  if (hits.empty() || !hits.front().gameObject) return false;
  engine::Transform* top = hits.front().gameObject->transform();
  return top == button->transform() || top->IsChildOf(button->transform());
}

class GameWayOut : public engine::Component {
 public:
  engine::Ref<PieceManager> pieceManager;
  engine::Ref<engine::Button> resignButton;
  // Stands where Resign stands while two computers play.
  engine::Ref<GameObject> leaveButton;
  // A replay's way back, shown only in a replay.
  engine::Ref<GameObject> replayBackButton;

  // Back to the records screen from a replay.
  static void LeaveReplay() {
    // A change already running (the fade into this scene) would drop this one.
    if (!SceneLoader::IsActive()) SceneChange::FadeInOut(kKifuList);
  }

  // Out of a game between two computers, to the title.
  static void LeaveComputerGame(PieceManager& pm) {
    if (SceneLoader::IsActive()) return;
    pm.Abandon();
    SceneChange::FadeInOut(kTitle);
  }

 protected:
  void Update() override {
    PieceManager* pm = pieceManager.get();
    if (!pm || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (pm->IsLoadKifu()) {
      LeaveReplay();
    } else if (ComputersPlay(*pm)) {
      LeaveComputerGame(*pm);
    } else if (ReachableByTap(resignButton.get())) {
      resignButton->Press();
    }
  }

  void LateUpdate() override {
    PieceManager* pm = pieceManager.get();
    if (!pm) return;
    const bool computers = ComputersPlay(*pm);
    if (leaveButton) leaveButton->SetActive(computers);
    if (resignButton) resignButton->gameObject()->SetActive(!computers);
    if (replayBackButton) replayBackButton->SetActive(pm->IsLoadKifu());
  }

 private:
  static bool ComputersPlay(const PieceManager& pm) {
    return pm.vsMode == PieceManager::VSMode::EngineVsEngine && !pm.IsLoadKifu();
  }
};

}  // namespace

void BuildWayOut(PieceManager& pm) {
  auto* wayOut = GameObject::Create("WayOut")->AddComponent<GameWayOut>();
  wayOut->pieceManager = &pm;
  GameObject* footer = pm.footerButtons.empty() ? nullptr : pm.footerButtons.front().get();
  if (footer) {
    if (engine::Transform* resign = footer->transform()->Find("ResignButton")) {
      wayOut->resignButton = resign->gameObject()->GetComponent<engine::Button>();
      auto* rt = dynamic_cast<engine::RectTransform*>(resign);
      engine::Button* leave = ControllerButton("LeaveButton", footer, {0.5f, 0.5f}, rt->anchoredPosition(),
                                               rt->sizeDelta(), "t24", pm,
                                               [](PieceManager& p) { GameWayOut::LeaveComputerGame(p); });
      DressFooterButton(leave);
      leave->gameObject()->SetActive(false);
      wayOut->leaveButton = leave->gameObject();
    }
  }
  // In the screen's top left corner, above the opponent's tag, where the other screens have
  // their way back: the bottom rows are full with the steps, the taken pieces and the tags.
  if (engine::Transform* canvas = footer ? footer->transform()->parent() : nullptr) {
    engine::Button* back = ControllerButton("KifuBackButton", canvas->gameObject(), {0, 1}, {150, -40}, {220, 56},
                                            "t24", pm, [](PieceManager&) { GameWayOut::LeaveReplay(); });
    back->gameObject()->SetActive(pm.IsLoadKifu());
    wayOut->replayBackButton = back->gameObject();
  }
}

}  // namespace scenes::game_parts
