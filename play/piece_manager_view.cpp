// The board view operations of the controller: camera, 2D/3D, tags, models and settings buttons.
#include "frame/options.h"
#include "frame/save_data.h"
#include "platform/engine/transform.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;

engine::Transform* PivotOf(const engine::Ref<ObservationCamera>& camera) {
  return camera ? camera->transform() : nullptr;
}
}  // namespace

void PieceManager::InitCamera() {
  // The locks are static: a new game starts with a free camera.
  ObservationCamera::StopCamera = false;
  ObservationCamera::OnObject = false;
  engine::Transform* pivot = PivotOf(observationCamera);
  if (!White()) {
    if (directionalLight) directionalLight->transform()->Rotate({0, 180, 0}, false);
    if (pivot) pivot->Rotate({0, 180, 0}, false);
  }
  if (pivot) {
    observationCameraDefaultPos = pivot->localPosition();
    observationCameraDefaultRot = pivot->localEulerAngles();
  }
  if (cameraFixObject) {
    cameraFixObjectDefaultPos = cameraFixObject->transform()->localPosition();
    cameraFixObjectDefaultRot = cameraFixObject->transform()->localEulerAngles();
  }
}

void PieceManager::SetCamera() {
  engine::Transform* pivot = PivotOf(observationCamera);
  if (Mode2D()) {
    ObservationCamera::Mode2D = true;
    if (pivot) {
      pivot->SetLocalPosition(observationCameraDefaultPos);
      pivot->SetLocalEulerAngles(White() ? engine::Vector3{90, 0, 0} : engine::Vector3{90, 180, 0});
    }
    if (cameraFixObject) {
      cameraFixObject->transform()->SetLocalPosition({0, Fix2DPosY, Fix2DPosZ});
      cameraFixObject->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    return;
  }
  ObservationCamera::Mode2D = false;
  if (pivot) {
    pivot->SetLocalPosition(observationCameraDefaultPos);
    pivot->SetLocalEulerAngles(observationCameraDefaultRot);
  }
  if (cameraFixObject) {
    cameraFixObject->transform()->SetLocalPosition(cameraFixObjectDefaultPos);
    cameraFixObject->transform()->SetLocalEulerAngles(cameraFixObjectDefaultRot);
  }
}

void PieceManager::SetDimension() {
  bool mode2D = Mode2D();
  if (board3D) board3D->SetActive(!mode2D);
  if (board2D) board2D->SetActive(mode2D);
  for (Piece* p : pieceList) {
    if (p) p->ChangeDimension(mode2D);
  }
  SetCamera();
  cameraCount = 0;
}

void PieceManager::ChangeDimension() {
  SetMode2D(!Mode2D());
  SetDimension();
}

void PieceManager::ChangeCamera() {
  SetCamera();
  ++cameraCount;
  if (cameraCount > 8) {
    cameraCount = 0;
    ObservationCamera::Mode2D = Mode2D();
    return;
  }
  ObservationCamera::Mode2D = true;
  if (engine::Transform* pivot = PivotOf(observationCamera)) {
    pivot->SetLocalEulerAngles(cameraRotList[static_cast<size_t>(cameraCount - 1)]);
  }
}

void PieceManager::InitTag() {
  bool white = White();
  playerTagIsWhite = white;
  if (playerNameTag) playerNameTag->SetSprite(white ? playerTagSprite : enemyTagSprite);
  if (enemyNameTag) enemyNameTag->SetSprite(white ? enemyTagSprite : playerTagSprite);
  engine::Color playerColor = white ? engine::Color::black() : engine::Color::white();
  engine::Color enemyColor = white ? engine::Color::white() : engine::Color::black();
  if (playerNameText) {
    playerNameText->SetColor(playerColor);
    playerNameText->SetText(CPUFellow() ? "Lv." + std::to_string(SaveData::CPU2Level()) : "You");
  }
  if (enemyNameText) enemyNameText->SetColor(enemyColor);
  // A replay names the recorded opponent: the computer at its level, or a person.
  int replayedLevel = IsLoadKifu() && taikyokuLog ? static_cast<int>(taikyokuLog->playerType) : 0;
  if (enemyLevelText) {
    enemyLevelText->SetColor(enemyColor);
    enemyLevelText->SetText((CPU() || CPUFellow()) ? "Lv." + std::to_string(SaveData::CPULevel()) : "");
    if (replayedLevel > 0) enemyLevelText->SetText("Lv." + std::to_string(replayedLevel));
  }
  if (!CPU() && !CPUFellow() && replayedLevel <= 0 && enemyNameText) {
    enemyNameText->SetText(IsLoadKifu() && taikyokuLog ? hooks.texts->GetText("t81") : "");
    if (engine::RectTransform* rect = enemyNameText->rectTransform()) rect->SetAnchoredPosition({0, 0});
  }
}

void PieceManager::ChangeModel(Piece* piece, PieceType pieceType, bool isPlayer, int x, int y) {
  if (!piece) return;
  if (piece->chessModel) engine::Destroy(piece->chessModel->gameObject());
  engine::Transform* holder = piece->animator ? piece->animator->transform() : piece->transform();
  engine::GameObject* model = nullptr;
  size_t index = static_cast<size_t>(pieceType);
  if (index < chessModel.size() && chessModel[index]) {
    model = engine::Instantiate(chessModel[index].get(), holder);
  } else {
    model = engine::GameObject::Create("Model", holder);
  }
  model->SetActive(true);
  model->transform()->SetLocalPosition({0, 0, 0});
  model->transform()->SetLocalScale({1, 1, 1});
  ChessModel* cm = model->GetComponent<ChessModel>();
  if (!cm) cm = model->AddComponent<ChessModel>();
  cm->modelType = pieceType;
  if (!cm->meshRenderer) cm->FindRenderers();
  piece->Initialize(pieceType, cm, isPlayer, x, y);
  const auto& pictures = isPlayer ? chess2DSpritePlayer : chess2DSpriteEnemy;
  // White models keep their template's materials.
  if (!isPlayer) cm->SetMaterial(matBlack, matBlackNone);
  if (index < pictures.size()) piece->SetSprite2D(pictures[index]);
  piece->ChangeDimension(Mode2D());
}

void PieceManager::SetMark() {
  bool mark = Mark();
  for (auto& row : moveEffectList) {
    for (MoveEffect* m : row) {
      if (m) m->SetSpriteRenderer(mark);
    }
  }
}

void PieceManager::SetDominance() {
  bool disp = Dominance();
  for (auto& row : dominanceEffectList) {
    for (DominanceEffect* d : row) {
      if (d) d->SetSpriteRenderer(disp);
    }
  }
}

void PieceManager::ChangeMark() {
  SetMark(!Mark());
  SetMark();
}

void PieceManager::ChangeWhite() { SaveData::SetWhite(!SaveData::White()); }

void PieceManager::ChangeChessAnime() {
  if (AnimationNow()) return;
  SetChessAnime(!SaveData::ChessAnime());
}

void PieceManager::SettingOpen() {
  if (settingManager && settingManager->activeObject) settingManager->activeObject->SetActive(true);
  ObservationCamera::OnObject = true;
}

void PieceManager::SettingClose() {
  if (settingManager && settingManager->activeObject) settingManager->activeObject->SetActive(false);
  ObservationCamera::OnObject = false;
}

bool PieceManager::SettingIsOpen() const {
  return settingManager && settingManager->activeObject && settingManager->activeObject->activeInHierarchy();
}
