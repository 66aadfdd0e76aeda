// The windows of "Game" that open over the board: promotion choice, settings, take-back
// question, online and ad overlays, the debug buttons, the result panel and its save dialog.
#include "frame/localization.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "play/change_result_ui.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/kifu_save.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/help_screen.h"
#include "scenes/kifu_list_scene.h"
#include "scenes/ui_kit.h"

namespace scenes::game_parts {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

GameObject* LayerOf(GameObject* window) { return window->transform()->parent()->gameObject(); }

void BuildPromotion(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  // Moved and turned by the controller for the side that promotes, so it is a window of its own.
  GameObject* window = MakeImage("PromotionPanel", canvas, {0.5f, 0.5f}, {0, 0}, {960, 420}, palette::panel)
                           ->gameObject();
  pm.promotionObject = window;
  pm.promotionCanvas = window->AddComponent<engine::CanvasGroup>();
  MakeText("PromotionText", window, {0.5f, 1}, {0, -60}, {900, 80}, "t76", 40);
  struct Choice {
    const char* name;
    ChessPieceType type;
    void (PieceManager::*press)();
  };
  const Choice choices[4] = {{"PromotionQueen", ChessPieceType::Queen, &PieceManager::PromotionQueen},
                             {"PromotionRook", ChessPieceType::Rook, &PieceManager::PromotionRook},
                             {"PromotionBishop", ChessPieceType::Bishop, &PieceManager::PromotionBishop},
                             {"PromotionKnight", ChessPieceType::Knight, &PieceManager::PromotionKnight}};
  for (int i = 0; i < 4; ++i) {
    auto press = choices[i].press;
    engine::Button* b = ControllerButton(choices[i].name, window, {0.5f, 0.5f}, {-330.0f + 220 * i, -40}, {190, 190},
                                         "", pm, [press](PieceManager& p) { (p.*press)(); });
    MakePicture("Piece", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {170, 170}, pictures.Piece(choices[i].type, true));
    pm.promotionButtonList.push_back(b);
  }
  pm.promotionObject->SetActive(false);
}

void BuildSettings(PieceManager& pm, GameObject* canvas) {
  GameObject* holder = MakeRect("SettingManager", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* sm = holder->AddComponent<SettingManager>();
  GameObject* window = ModalWindow("SettingPanel", canvas, {960, 1300});
  window->GetComponent<engine::Image>()->SetColor({0.12f, 0.13f, 0.16f, 1});
  sm->activeObject = LayerOf(window);
  engine::Ref<PieceManager> ref(&pm);
  sm->pieceManager = [ref] { return ref && ref->AnimationNow(); };
  AddOptionSwitches(sm, window);
  // The board follows the new settings at once.
  sm->toggleMode2D->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetDimension();
  });
  sm->toggleMark->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetMark();
  });
  sm->toggleDominance->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetDominance();
  });
  ControllerButton("SettingCloseButton", window, {0.5f, 0}, {0, 100}, {300, 110}, "t16", pm,
                   [](PieceManager& p) { p.SettingClose(); });
  sm->activeObject->SetActive(false);
  pm.settingManager = sm;
}

void BuildPrevTwoDialog(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("PrevTwoDialog", canvas, {820, 420});
  pm.prevTwoDialog = LayerOf(window);
  MakeText("PrevTwoText", window, {0.5f, 1}, {0, -110}, {760, 140}, "t36", 48);
  engine::Ref<GameObject> dialog = pm.prevTwoDialog;
  ControllerButton("PrevTwoYes", window, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", pm, [dialog](PieceManager& p) {
    if (dialog) dialog->SetActive(false);
    p.PrevTwoFromKifu();
  });
  ControllerButton("PrevTwoNo", window, {0.5f, 0}, {190, 100}, {300, 110}, "t15", pm, [dialog](PieceManager&) {
    if (dialog) dialog->SetActive(false);
  });
  dialog->SetActive(false);
}

void BuildOverlays(PieceManager& pm, GameObject* canvas) {
  auto hidden = [&](const char* name, Vector2 size, Color color) {
    GameObject* go = MakeImage(name, canvas, {0.5f, 0.5f}, {0, 0}, size, color)->gameObject();
    go->SetActive(false);
    return go;
  };
  pm.waitingDialog = hidden("WaitingDialog", {820, 420}, palette::panel);
  pm.matchingCanvas = hidden("MatchingCanvas", {1080, 1920}, palette::panel);
  pm.adloadingObject = hidden("AdLoading", {1080, 1920}, {0, 0, 0, 0.6f});
  GameObject* debug = MakeImage("Debug", canvas, {0, 1}, {160, -420}, {300, 420}, {0, 0, 0, 0.3f})->gameObject();
  pm.debugObject = debug;
  ControllerButton("DebugReset", debug, {0.5f, 1}, {0, -70}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.ResetButton(); }, "Reset");
  ControllerButton("DebugTurnChange", debug, {0.5f, 1}, {0, -200}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.DebugTurnChange(); }, "Turn");
  ControllerButton("DebugTurnIgnore", debug, {0.5f, 1}, {0, -330}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.DebugTurnIgnore(); }, "Ignore");
  debug->SetActive(false);
}

// The panel keeps the board in sight around it, so the final position can be read.
void BuildResultPanel(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("ResultWindow", canvas, {900, 860});
  GameObject* panel = LayerOf(window);
  panel->SetName("ResultPanel");
  auto* result = panel->AddComponent<ChangeResultUI>();
  pm.changeResultUI = result;
  for (const char* outcome : {"WIN", "LOSE", "DRAW"}) result->resultImages.push_back(TextSprite(outcome, {600, 200}));
  result->lightUI = MakeImage("Light", window, {0.5f, 1}, {0, -150}, {760, 200}, {1, 0.85f, 0.3f, 0.3f})->gameObject();
  result->resultImageObj =
      MakePicture("ResultImage", window, {0.5f, 1}, {0, -150}, {520, 170}, nullptr, {1, 0.9f, 0.55f, 1});
  result->resultTextObj = MakeText("Reason", window, {0.5f, 1}, {0, -300}, {820, 100}, "", 52);
  engine::Ref<ChangeResultUI> ref(result);
  result->retryButton = MakeButton("RetryButton", window, {0.5f, 0}, {0, 400}, {620, 110}, "t82", [ref] {
                          if (ref) ref->ClickRetry();
                        })->gameObject();
  // The save dialog opens over the panel with a title the player may keep or change.
  KifuLocalUserDataManager* slots = BuildKifuSaveDialogs(canvas, pm);
  engine::Ref<KifuSave> save(slots->GetComponent<KifuSave>());
  engine::Ref<engine::InputField> field(slots->inputFieldGame.get());
  auto openSave = [save, field] {
    if (field && field->text().empty())
      field->SetText(Localization::GetText("t2") + " " + std::to_string(SaveData::PlayCount()));
    if (save) save->OpenKifuSave();
  };
  result->kifuSaveButton =
      MakeButton("KifuSaveButton", window, {0.5f, 0}, {0, 260}, {620, 110}, "t83", openSave)->gameObject();
  engine::Button* title = MakeButton("TitleButton", window, {0.5f, 0}, {0, 120}, {620, 110}, "t34", [ref] {
    if (ref) ref->ClickTitle();
  });
  result->titleButton = title->gameObject();
  result->titleButtonText = title->GetComponentInChildren<LocalizationText>(true);
  result->backButton = result->kifuSaveButton;
  panel->SetActive(false);
}

}  // namespace

void BuildPanels(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  BuildPromotion(pm, canvas, pictures);
  BuildPrevTwoDialog(pm, canvas);
  BuildOverlays(pm, canvas);
  BuildResultPanel(pm, canvas);
  BuildKnightTour(pm, canvas);
  // A replayed game's result leaves its steps in reach: they lie over the panel's shade.
  if (pm.kifuPlayObject) pm.kifuPlayObject->transform()->SetAsLastSibling();
  BuildSettings(pm, canvas);
}

}  // namespace scenes::game_parts
