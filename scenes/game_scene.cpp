#include "scenes/game_scene.h"

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "play/piece_manager.h"

namespace scenes {

namespace {

using engine::GameObject;

GameObject* Child(const char* name, GameObject* parent, bool active = true) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  g->SetActive(active);
  return g;
}

void AddBox(GameObject* g, int layer, engine::Vector3 size) {
  g->SetLayer(layer);
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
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
  if (layer >= 0) AddBox(g, layer, {0.44f, 0.05f, 0.44f});
  return g->AddComponent<T>();
}

void WireCounters(PieceManager* pm, GameObject* root) {
  pm->whiteCountObject = Child("WhitePieceCount", root);
  pm->blackCountObject = Child("BlackPieceCount", root);
  for (int t = 0; t < static_cast<int>(ChessPieceType::Max); ++t) {
    std::string suffix = "_" + PieceTypeName(static_cast<ChessPieceType>(t));
    pm->whitePieceCountList.push_back(
        Child(("White" + suffix).c_str(), pm->whiteCountObject.get())->AddComponent<PieceCount>());
    pm->blackPieceCountList.push_back(
        Child(("Black" + suffix).c_str(), pm->blackCountObject.get())->AddComponent<PieceCount>());
  }
}

void WirePanels(PieceManager* pm, GameObject* canvas) {
  pm->promotionObject = Child("PromotionPanel", canvas, false);
  pm->kifuPlayObject = Child("KifuPlayPanel", canvas, false);
  pm->gamePanelObject = Child("GamePanel", canvas);
  pm->footerButtons.push_back(Child("FooterButtons", canvas));
  pm->settingPanel = Child("SettingPanel", canvas, false);
  pm->playerTag3 = Child("PlayerTurnTag", canvas);
  pm->enemyTag3 = Child("EnemyTurnTag", canvas, false);
  pm->prevTwoButton = Child("PrevTwoButton", canvas);
  pm->prevTwoDialog = Child("PrevTwoDialog", canvas, false);
  pm->waitingDialog = Child("WaitingDialog", canvas, false);
  pm->matchingCanvas = Child("MatchingCanvas", canvas, false);
  pm->thinkingObject = Child("Thinking", canvas, false);
  pm->adloadingObject = Child("AdLoading", canvas, false);
  pm->debugObject = Child("Debug", canvas, false);
  GameObject* result = Child("ResultPanel", canvas);
  pm->changeResultUI = result->AddComponent<ChangeResultUI>();
  result->SetActive(false);
}

}  // namespace

void BuildGameScene() {
  GameObject* light = Child("Directional Light", nullptr);
  GameObject* pivot = Child("CameraPivot", nullptr);
  pivot->transform()->SetLocalEulerAngles({45, 0, 0});
  GameObject* mount = Child("CameraMount", pivot);
  mount->transform()->SetLocalPosition({0, 0, -5.9f});
  GameObject* cameraObject = Child("Main Camera", mount);
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();

  GameObject* board = Child("Board", nullptr);
  GameObject* pieces = Child("Pieces", board);
  GameObject* markers = Child("Markers", board);

  GameObject* controller = Child("PieceManager", nullptr);
  auto* holder = controller->AddComponent<TraceHolder>();
  auto* pm = controller->AddComponent<PieceManager>();
  pm->traceHolder = holder;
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
  pm->cameraPivot = pivot;
  pm->cameraFixObject = mount;
  pm->directionalLight = light;

  GameObject* canvas = Child("Canvas", nullptr);
  WirePanels(pm, canvas);
  WireCounters(pm, canvas);

  int mask = engine::LayerMask::GetMask({"Piece", "Marker"});
  if (mask == 0) mask = (1 << kPieceLayer) | (1 << kMarkerLayer);
  engine::Ref<engine::Camera> cam(camera);
  pm->rayCaster = [cam, mask](engine::Vector3 screen) -> GameObject* {
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit, 10, mask)) return nullptr;
    return hit.gameObject();
  };
}

void RegisterGameScene(int buildIndex) { engine::SceneManager::RegisterScene("Game", buildIndex, BuildGameScene); }

}  // namespace scenes
