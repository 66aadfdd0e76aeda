#include "scenes/game_scene.h"

#include <functional>

#include "frame/localization_text.h"
#include "frame/options.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;

GameObject* Child(const char* name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->SetActive(active);
  return g;
}

void AddBox(GameObject* g, int layer, engine::Vector3 size) {
  g->SetLayer(layer);
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// A rectangle at anchor (0..1 of the parent) with its centre at pos from there.
engine::RectTransform* Place(engine::RectTransform* rect, Vector2 anchor, Vector2 pos) {
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetAnchoredPosition(pos);
  return rect;
}

GameObject* Panel(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size, bool active,
                  engine::Color color = {0.1f, 0.1f, 0.12f, 0.9f}) {
  engine::Image* image = engine::ui::CreateImage(name, parent->transform(), size, color);
  Place(image->rectTransform(), anchor, pos);
  image->gameObject()->SetActive(active);
  return image->gameObject();
}

// A text key ("t" and digits) follows the language; anything else is shown as it stands.
void Localize(engine::Text* text, const std::string& label) {
  if (label.size() < 2 || label[0] != 't' || label.find_first_not_of("0123456789", 1) != std::string::npos) return;
  auto* keyed = text->gameObject()->AddComponent<LocalizationText>();
  keyed->text = text;
  keyed->key = label;
}

engine::Text* Label(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                    const std::string& text = "") {
  engine::Text* t = engine::ui::CreateText(name, parent->transform(), text, fontSize, size);
  Place(t->rectTransform(), anchor, pos);
  Localize(t, text);
  return t;
}

// A button that calls the controller (which may be gone once the scene is unloading).
engine::Button* Press(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                      const std::string& label, PieceManager* pm, std::function<void(PieceManager&)> action) {
  engine::Button* b = engine::ui::CreateButton(name, parent->transform(), size, label);
  Place(b->gameObject()->GetComponent<engine::RectTransform>(), anchor, pos);
  if (auto* text = b->GetComponentInChildren<engine::Text>(true)) Localize(text, label);
  engine::Ref<PieceManager> ref(pm);
  b->onClick().AddListener([ref, action] {
    if (PieceManager* p = ref.get()) action(*p);
  });
  return b;
}

Piece* MakePieceTemplate(GameObject* parent) {
  GameObject* g = Child("Piece", parent);
  g->transform()->SetLocalPosition({-1.55575f, 0, 1.55575f});
  auto* piece = g->AddComponent<Piece>();
  piece->animator = Child("Model", g);
  piece->sprite2D = Child("Sprite2D", g);
  piece->selectEffect = Child("SelectEffect", g, false);
  AddBox(g, kPieceLayer, {0.4f, 0.6f, 0.4f});
  return piece;
}

template <class T>
T* MakeMarkerTemplate(const char* name, GameObject* parent, int layer) {
  GameObject* g = Child(name, parent);
  g->transform()->SetLocalPosition({-1.55575f, 0.01f, 1.55575f});
  if (layer >= 0) {
    AddBox(g, layer, {0.44f, 0.05f, 0.44f});
    // Over the top of a piece, so a shown capture target takes the touch before its piece.
    g->GetComponent<engine::BoxCollider>()->SetCenter({0, 0.34f, 0});
  }
  return g->AddComponent<T>();
}

void WireCamera(PieceManager* pm) {
  GameObject* light = Child("Directional Light", nullptr);
  GameObject* pivot = Child("CameraPivot", nullptr);
  pivot->transform()->SetLocalEulerAngles({45, 0, 0});
  GameObject* mount = Child("CameraMount", pivot);
  mount->transform()->SetLocalPosition({0, 0, -5.9f});
  GameObject* cameraObject = Child("Main Camera", mount);
  cameraObject->SetTag("MainCamera");
  auto* orbit = pivot->AddComponent<ObservationCamera>();
  orbit->camera = cameraObject;
  orbit->use = true;
  // A pinch of a few hundred pixels moves the camera by about a board's width.
  orbit->pinchZoomSpeed = 0.1f;
  pm->observationCamera = orbit;
  pm->cameraFixObject = mount;
  pm->directionalLight = light;
  pm->mainCamera = cameraObject->AddComponent<engine::Camera>();
  int mask = engine::LayerMask::GetMask({"Piece", "Marker"});
  pm->hitMask = mask != 0 ? mask : (1 << kPieceLayer) | (1 << kMarkerLayer);
}

void WireTags(PieceManager* pm, GameObject* canvas) {
  GameObject* enemy = Panel("EnemyNameTag", canvas, {0.5f, 1}, {0, -150}, {1000, 130}, true, engine::Color::black());
  pm->enemyNameTag = enemy->GetComponent<engine::Image>();
  pm->enemyNameText = Label("EnemyNameText", enemy, {0.5f, 0.5f}, {-200, 0}, {500, 100}, 44, "CPU");
  pm->enemyLevelText = Label("EnemyLevelText", enemy, {0.5f, 0.5f}, {300, 0}, {300, 100}, 44);
  GameObject* player = Panel("PlayerNameTag", canvas, {0.5f, 0}, {0, 330}, {1000, 130}, true, engine::Color::white());
  pm->playerNameTag = player->GetComponent<engine::Image>();
  pm->playerNameText = Label("PlayerNameText", player, {0.5f, 0.5f}, {0, 0}, {600, 100}, 44);
  pm->enemyTag3 = Panel("EnemyTurnTag", canvas, {0.5f, 1}, {0, -222}, {1000, 14}, false, {1, 0.78f, 0.2f, 1});
  pm->playerTag3 = Panel("PlayerTurnTag", canvas, {0.5f, 0}, {0, 258}, {1000, 14}, true, {1, 0.78f, 0.2f, 1});
}

void WireCounters(PieceManager* pm, GameObject* canvas) {
  // Black's losses sit under the top tag, white's over the bottom one (swapped for black).
  pm->blackCountObject = Panel("BlackPieceCount", canvas, {0.5f, 1}, {0, -262}, {900, 60}, true, {0, 0, 0, 0});
  pm->whiteCountObject = Panel("WhitePieceCount", canvas, {0.5f, 0}, {0, 218}, {900, 60}, true, {0, 0, 0, 0});
  for (int t = 0; t < static_cast<int>(ChessPieceType::Max); ++t) {
    std::string suffix = "_" + PieceTypeName(static_cast<ChessPieceType>(t));
    float x = -375.0f + 150 * t;
    for (bool white : {true, false}) {
      GameObject* parent = white ? pm->whiteCountObject.get() : pm->blackCountObject.get();
      GameObject* cell = Panel(((white ? "White" : "Black") + suffix).c_str(), parent, {0.5f, 0.5f}, {x, 0},
                               {60, 60}, true, engine::Color::white());
      auto* count = cell->AddComponent<PieceCount>();
      count->countImage = cell->GetComponent<engine::Image>();
      (white ? pm->whitePieceCountList : pm->blackPieceCountList).push_back(count);
    }
  }
}

void WirePromotion(PieceManager* pm, GameObject* canvas) {
  GameObject* panel = Panel("PromotionPanel", canvas, {0.5f, 0.5f}, {0, 0}, {960, 420}, true);
  pm->promotionObject = panel;
  pm->promotionCanvas = panel->AddComponent<engine::CanvasGroup>();
  struct Choice {
    const char* name;
    const char* label;
    void (PieceManager::*press)();
  };
  const Choice choices[4] = {{"PromotionQueen", "Q", &PieceManager::PromotionQueen},
                             {"PromotionRook", "R", &PieceManager::PromotionRook},
                             {"PromotionBishop", "B", &PieceManager::PromotionBishop},
                             {"PromotionKnight", "N", &PieceManager::PromotionKnight}};
  for (int i = 0; i < 4; ++i) {
    auto press = choices[i].press;
    pm->promotionButtonList.push_back(Press(choices[i].name, panel, {0.5f, 0.5f}, {-330.0f + 220 * i, -40},
                                            {190, 190}, choices[i].label, pm,
                                            [press](PieceManager& p) { (p.*press)(); }));
  }
  panel->SetActive(false);
}

void WireThinking(PieceManager* pm, GameObject* canvas) {
  GameObject* thinking = Panel("Thinking", canvas, {0.5f, 1}, {0, -300}, {320, 40}, false, {0, 0, 0, 0.5f});
  pm->thinkingObject = thinking;
  // Anchored on its left edge, so the bar shrinks towards the left as the search goes on.
  engine::Image* gauge = engine::ui::CreateImage("ThinkingGauge", thinking->transform(),
                                                 {PieceManager::maxThinkingGaugeSize, 22}, {0.3f, 0.7f, 1, 1});
  engine::RectTransform* rect = gauge->rectTransform();
  rect->SetAnchorMin({0, 0.5f});
  rect->SetAnchorMax({0, 0.5f});
  rect->SetPivot({0, 0.5f});
  rect->SetAnchoredPosition({11, 0});
  pm->thinkingGauge = rect;
}

void WireFooter(PieceManager* pm, GameObject* canvas) {
  GameObject* footer = Panel("FooterButtons", canvas, {0.5f, 0}, {0, 110}, {1080, 150}, true, {0, 0, 0, 0});
  pm->footerButtons.push_back(footer);
  const Vector2 size{200, 120};
  Press("ResignButton", footer, {0.5f, 0.5f}, {-428, 0}, size, "t35", pm, [](PieceManager& p) { p.Resign(); });
  pm->prevTwoButton = Press("PrevTwoButton", footer, {0.5f, 0.5f}, {-214, 0}, size, "t36", pm,
                            [](PieceManager& p) { p.OpenPrevTwoDialog(); });
  Press("CameraButton", footer, {0.5f, 0.5f}, {0, 0}, size, "t37", pm, [](PieceManager& p) { p.ChangeCamera(); });
  Press("DimensionButton", footer, {0.5f, 0.5f}, {214, 0}, size, "t38", pm,
        [](PieceManager& p) { p.ChangeDimension(); });
  Press("SettingButton", footer, {0.5f, 0.5f}, {428, 0}, size, "t3", pm, [](PieceManager& p) { p.SettingOpen(); });

  GameObject* dialog = Panel("PrevTwoDialog", canvas, {0.5f, 0.5f}, {0, 0}, {820, 420}, true);
  pm->prevTwoDialog = dialog;
  Label("PrevTwoText", dialog, {0.5f, 1}, {0, -110}, {760, 140}, 48, "t36");
  Press("PrevTwoYes", dialog, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", pm,
        [](PieceManager& p) { p.PrevTwoFromKifu(); });
  engine::Ref<GameObject> dialogRef(dialog);
  Press("PrevTwoNo", dialog, {0.5f, 0}, {190, 100}, {300, 110}, "t15", pm, [dialogRef](PieceManager&) {
    if (dialogRef) dialogRef->SetActive(false);
  });
  dialog->SetActive(false);
}

void WireReplay(PieceManager* pm, GameObject* canvas) {
  GameObject* replay = Panel("KifuPlayPanel", canvas, {0.5f, 0}, {0, 110}, {1080, 220}, true, {0, 0, 0, 0});
  pm->kifuPlayObject = replay;
  pm->kifuTurnText = Label("KifuTurnText", replay, {0.5f, 1}, {0, -30}, {400, 60}, 40);
  const Vector2 size{220, 120};
  Press("KifuResetButton", replay, {0.5f, 0}, {-360, 70}, size, "|<", pm, [](PieceManager& p) { p.ResetFromKifu(); });
  Press("KifuPrevButton", replay, {0.5f, 0}, {-120, 70}, size, "<", pm, [](PieceManager& p) { p.PrevFromKifu(); });
  Press("KifuNextButton", replay, {0.5f, 0}, {120, 70}, size, ">", pm, [](PieceManager& p) { p.NextFromKifu(); });
  Press("KifuEndButton", replay, {0.5f, 0}, {360, 70}, size, ">|", pm, [](PieceManager& p) { p.EndFromKifu(); });
  replay->SetActive(false);
  pm->gamePanelObject = Child("GamePanel", canvas);
}

void WireSettings(PieceManager* pm, GameObject* canvas) {
  // The options switches themselves come with the options panel's look.
  GameObject* holder = Child("SettingManager", canvas);
  auto* settings = holder->AddComponent<SettingManager>();
  GameObject* panel = Panel("SettingPanel", canvas, {0.5f, 0.5f}, {0, 0}, {960, 1400}, true);
  settings->activeObject = panel;
  engine::Ref<PieceManager> ref(pm);
  settings->pieceManager = [ref] { return ref && ref->AnimationNow(); };
  Press("SettingCloseButton", panel, {0.5f, 0}, {0, 100}, {300, 110}, "t15", pm,
        [](PieceManager& p) { p.SettingClose(); });
  panel->SetActive(false);
  pm->settingManager = settings;
}

void WireOverlays(PieceManager* pm, GameObject* canvas) {
  pm->waitingDialog = Panel("WaitingDialog", canvas, {0.5f, 0.5f}, {0, 0}, {820, 420}, false);
  pm->matchingCanvas = Panel("MatchingCanvas", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, false);
  pm->adloadingObject = Panel("AdLoading", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, false, {0, 0, 0, 0.6f});
  GameObject* debug = Panel("Debug", canvas, {0, 1}, {160, -420}, {300, 420}, true, {0, 0, 0, 0.3f});
  pm->debugObject = debug;
  Press("DebugReset", debug, {0.5f, 1}, {0, -70}, {260, 110}, "Reset", pm, [](PieceManager& p) { p.ResetButton(); });
  Press("DebugTurnChange", debug, {0.5f, 1}, {0, -200}, {260, 110}, "Turn", pm,
        [](PieceManager& p) { p.DebugTurnChange(); });
  Press("DebugTurnIgnore", debug, {0.5f, 1}, {0, -330}, {260, 110}, "Ignore", pm,
        [](PieceManager& p) { p.DebugTurnIgnore(); });
  debug->SetActive(false);
  GameObject* result = Panel("ResultPanel", canvas, {0.5f, 0.5f}, {0, 0}, {960, 900}, true);
  pm->changeResultUI = result->AddComponent<ChangeResultUI>();
  result->SetActive(false);
}

}  // namespace

void BuildGameScene() {
  GameObject* board = Child("Board", nullptr);
  GameObject* pieces = Child("Pieces", board);
  GameObject* markers = Child("Markers", board);

  GameObject* controller = Child("PieceManager", nullptr);
  auto* holder = controller->AddComponent<TraceHolder>();
  auto* pm = controller->AddComponent<PieceManager>();
  pm->traceHolder = holder;
  WireCamera(pm);
  pm->board3D = Child("Board3D", board);
  pm->board2D = Child("Board2D", board);
  pm->pieceOriginal = MakePieceTemplate(pieces);
  pm->moveEffectOriginal = MakeMarkerTemplate<MoveEffect>("MoveEffect", markers, kMarkerLayer);
  pm->dominanceEffectOriginal = MakeMarkerTemplate<DominanceEffect>("DominanceEffect", markers, -1);
  pm->knightEffectOriginal = MakeMarkerTemplate<KnightEffect>("KnightEffect", markers, -1);
  pm->prevMoveEffectPiece1 = Child("PrevMove1", markers, false);
  pm->prevMoveEffectPiece2 = Child("PrevMove2", markers, false);
  for (int t = 0; t < static_cast<int>(ChessPieceType::Max); ++t) {
    GameObject* model = Child(("Model_" + PieceTypeName(static_cast<ChessPieceType>(t))).c_str(), board, false);
    model->AddComponent<ChessModel>()->modelType = static_cast<ChessPieceType>(t);
    pm->chessModel.push_back(model);
  }

  GameObject* canvas = engine::ui::CreateCanvas("Canvas");
  engine::ui::CreateEventSystem();
  WireTags(pm, canvas);
  WireCounters(pm, canvas);
  WireThinking(pm, canvas);
  WireFooter(pm, canvas);
  WireReplay(pm, canvas);
  WirePromotion(pm, canvas);
  WireSettings(pm, canvas);
  WireOverlays(pm, canvas);
}

void RegisterGameScene(int buildIndex) { engine::SceneManager::RegisterScene("Game", buildIndex, BuildGameScene); }

}  // namespace scenes
