// The knight's-tour parts of "Game": the stage panel (stage, moves left, answer), the answer
// offer and the help, the result panel's stage buttons and the debug actions.
#include "frame/localization.h"
#include "frame/localization_text.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "platform/engine/transform.h"
#include "play/change_result_ui.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes::game_parts {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

// Leads from the window that ModalWindow returns back to its dimmed layer, the object to switch on
// and off.
GameObject* LayerOf(GameObject* window) { return window->transform()->parent()->gameObject(); }

// The answers left, read as the offer opens.
class VideoNumText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

 protected:
  // Runs at each opening, because the offer is shown by activating its layer, so the number is
  // fresh after an answer has been spent. The reference is assigned after AddComponent; the check
  // covers an enabling that comes before that.
  void OnEnable() override {
    if (text) text->SetText(Localization::GetText("cha15") + std::to_string(SaveData::VideoNum()));
  }
};

void BuildPanel(PieceManager& pm, GameObject* canvas) {
  engine::Image* panel = MakeImage("KnightTourPanel", canvas, {0.5f, 1}, {0, -170}, {1000, 180}, palette::panel);
  GameObject* go = panel->gameObject();
  pm.knightObject = go;
  pm.knightStageNoText = MakeText("KnightStageNoText", go, {0.5f, 0.5f}, {-300, 35}, {360, 80}, "", 48);
  pm.knightRestMoveText = MakeText("KnightRestMoveText", go, {0.5f, 0.5f}, {-300, -45}, {360, 70}, "", 40);
  // The offer is built before the answer button because the button's action captures a reference
  // to its layer.
  GameObject* offer = ModalWindow("KnightAnswerDialog", canvas, {820, 520});
  GameObject* offerLayer = LayerOf(offer);
  engine::Ref<GameObject> offerRef(offerLayer);
  pm.knightAnswerButton = ControllerButton("KnightAnswerButton", go, {0.5f, 0.5f}, {330, 0}, {280, 120}, "cha5", pm,
                                           [offerRef](PieceManager& p) {
                                             // The press tests the state itself and does not rely
                                             // on the button's colour: with nante at 1 or more, or
                                             // once knightGameSet is true, the offer stays closed.
                                             if (offerRef && p.nante <= 0 && !p.knightGameSet) offerRef->SetActive(true);
                                           });
  // The controller whitens the button while it can be used and greys it after the first move.
  KeepLabelReadable(pm.knightAnswerButton.get());
  pm.knightAnswerButton->gameObject()->SetActive(false);
  MakeText("KnightAnswerText", offer, {0.5f, 1}, {0, -110}, {760, 140}, "cha10", 46);
  auto* left = offer->AddComponent<VideoNumText>();
  left->text = MakeText("KnightVideoNumText", offer, {0.5f, 1}, {0, -230}, {760, 80}, "", 40);
  // Unlike No, this does not hide the layer here; the controller can reach it through
  // knightAnswerDialog, set below.
  ControllerButton("KnightAnswerYes", offer, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", pm,
                   [](PieceManager& p) { p.KnightAnswer(); });
  ControllerButton("KnightAnswerNo", offer, {0.5f, 0}, {190, 100}, {300, 110}, "t15", pm,
                   [offerRef](PieceManager&) {
                     if (offerRef) offerRef->SetActive(false);
                   });
  offerLayer->SetActive(false);
  pm.knightAnswerDialog = offerLayer;
  go->SetActive(false);
}

// Closing hides the layer and keeps it, so the controller can open the same dialog again through
// knightHelpDialog.
void BuildHelp(PieceManager& pm, GameObject* canvas) {
  GameObject* help = ModalWindow("KnightHelpDialog", canvas, {900, 560});
  GameObject* layer = LayerOf(help);
  MakeText("KnightHelpHeading", help, {0.5f, 1}, {0, -80}, {820, 90}, "cha0", 52);
  MakeText("KnightHelpText", help, {0.5f, 1}, {0, -220}, {820, 160}, "cha11", 44);
  engine::Ref<GameObject> ref(layer);
  MakeButton("KnightHelpClose", help, {0.5f, 0}, {0, 100}, {300, 110}, "t16", [ref] {
    if (ref) ref->SetActive(false);
  });
  layer->SetActive(false);
  pm.knightHelpDialog = layer;
}

// Next stage or retry where the new-game button stands, back to the stage select where the
// save button stands; the note of the last stage in place of the retry.
void BuildResultButtons(PieceManager& pm) {
  // Works on a result panel that already exists: without the panel or its retry button no stage
  // buttons are made. The window is found as the retry button's parent, so that button has to
  // remain a direct child of it.
  ChangeResultUI* result = pm.changeResultUI.get();
  if (!result || !result->retryButton) return;
  GameObject* window = result->retryButton->transform()->parent()->gameObject();
  engine::Ref<ChangeResultUI> ref(result);
  // Shares its place with the note below, both centred at 400, so the two must not be shown
  // together.
  engine::Button* retry = MakeButton("RetryButtonKnight", window, {0.5f, 0}, {0, 400}, {620, 110}, "t33", [ref] {
    if (ref) ref->ClickRetry();
  });
  result->retryButtonKnight = retry->gameObject();
  // The label is kept so that the panel can change its wording. The true argument includes
  // inactive children in the search.
  result->retryText = retry->GetComponentInChildren<LocalizationText>(true);
  engine::Image* note = MakeImage("StageMaxTextFrame", window, {0.5f, 0}, {0, 400}, {820, 120}, {0, 0, 0, 0.3f});
  MakeText("StageMaxText", note->gameObject(), {0.5f, 0.5f}, {0, 0}, {800, 110}, "t90", 36);
  result->stageMaxTextFrame = note->gameObject();
  engine::Button* back = MakeButton("StageSelectButton", window, {0.5f, 0}, {0, 260}, {620, 110}, "cha0",
                                    [] { SceneChange::FadeInOut(kStageSelect); });
  // All three start hidden and join the list of objects meant for the knight's tour; the ordinary
  // retry button goes into the opposite list.
  for (GameObject* go : {retry->gameObject(), note->gameObject(), back->gameObject()}) {
    go->SetActive(false);
    result->knightObjectList.emplace_back(go);
  }
  // The save button needs no entry: a stage reports no plies to the panel, which hides it.
  result->notKnightObjectList.emplace_back(result->retryButton);
}

// Adds the stage tools beside the existing debug object, and does nothing when there is none. With
// rectangles taken from their centres, the 300 wide column at x 160 begins 10 past the right edge,
// and its top is level with the debug object's.
void BuildDebug(PieceManager& pm) {
  GameObject* debug = pm.debugObject.get();
  if (!debug) return;
  GameObject* column = MakeImage("DebugKnightTour", debug, {1, 1}, {160, -340}, {300, 680}, {0, 0, 0, 0.3f})->gameObject();
  struct Action {
    const char* name;
    const char* label;
    void (PieceManager::*press)();
  };
  // Member pointers let one loop build all the buttons. A sixth entry needs the array size, the
  // loop bound and the column height raised.
  const Action actions[5] = {{"DebugNextKnightTour", "Next", &PieceManager::DebugNextKnightTour},
                             {"DebugPrevKnightTour", "Prev", &PieceManager::DebugPrevKnightTour},
                             {"DebugChangeKnightTourType", "Type", &PieceManager::DebugChangeKnightTourType},
                             {"DebugKnightHint", "Hint", &PieceManager::KnightHint},
                             {"DebugCreateKnightTourStage", "Create", &PieceManager::CreateKnightTourStage}};
  // Buttons are 110 high and 130 apart: the first is centred at -70 and the fifth at -590, ending
  // at -645 inside the 680 high column.
  for (int i = 0; i < 5; ++i) {
    // Copied out because actions is a local array that is gone by the time a button is pressed.
    auto press = actions[i].press;
    ControllerButton(actions[i].name, column, {0.5f, 1}, {0, -70.0f - 130 * i}, {260, 110}, "", pm,
                     [press](PieceManager& p) { (p.*press)(); }, actions[i].label);
  }
}

}  // namespace

// Needs the name tags from BuildHud and the result panel to be in place already; whichever is
// absent is skipped. The panel and help are made before the reordering, which moves their layers.
void BuildKnightTour(PieceManager& pm, GameObject* canvas) {
  // The tags' objects are also stored as the two sides' info objects, so the controller can switch
  // a whole tag with its texts.
  if (pm.playerNameTag) pm.playerInfoObject = pm.playerNameTag->gameObject();
  if (pm.enemyNameTag) pm.enemyInfoObject = pm.enemyNameTag->gameObject();
  BuildPanel(pm, canvas);
  BuildHelp(pm, canvas);
  // A finished stage's result lies over all of the stage: its panel, Answer button and dialogs.
  if (pm.changeResultUI) {
    // Each object takes the result panel's place and pushes the panel one further. With the result
    // at 5, the stage panel goes to 5, the answer offer to 6, the help to 7, and the result ends
    // at 8. The index has to be read anew each turn: a fixed 5 would reverse the three and put the
    // dialogs under the stage panel. This relies on the three having been added after the result;
    // one standing before it would end up on top.
    for (GameObject* go : {pm.knightObject.get(), pm.knightAnswerDialog.get(), pm.knightHelpDialog.get()}) {
      if (go) go->transform()->SetSiblingIndex(pm.changeResultUI->transform()->GetSiblingIndex());
    }
  }
  BuildResultButtons(pm);
  BuildDebug(pm);
}

}  // namespace scenes::game_parts
