// The board view operations of the controller: camera, 2D/3D, tags, models and settings buttons.
#include "frame/save_data.h"
#include "platform/engine/transform.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;
}

void PieceManager::InitCamera() {
  if (!White()) {
    if (directionalLight) directionalLight->transform()->Rotate({0, 180, 0}, false);
    if (cameraPivot) cameraPivot->transform()->Rotate({0, 180, 0}, false);
  }
  if (cameraPivot) {
    cameraPivotDefaultPos = cameraPivot->transform()->localPosition();
    cameraPivotDefaultRot = cameraPivot->transform()->localEulerAngles();
  }
  if (cameraFixObject) {
    cameraFixDefaultPos = cameraFixObject->transform()->localPosition();
    cameraFixDefaultRot = cameraFixObject->transform()->localEulerAngles();
  }
}

void PieceManager::SetCamera() {
  if (Mode2D()) {
    cameraLocked2D = true;
    if (cameraPivot) {
      cameraPivot->transform()->SetLocalPosition(cameraPivotDefaultPos);
      cameraPivot->transform()->SetLocalEulerAngles(White() ? engine::Vector3{90, 0, 0} : engine::Vector3{90, 180, 0});
    }
    if (cameraFixObject) {
      cameraFixObject->transform()->SetLocalPosition({0, Fix2DPosY, Fix2DPosZ});
      cameraFixObject->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    return;
  }
  cameraLocked2D = false;
  if (cameraPivot) {
    cameraPivot->transform()->SetLocalPosition(cameraPivotDefaultPos);
    cameraPivot->transform()->SetLocalEulerAngles(cameraPivotDefaultRot);
  }
  if (cameraFixObject) {
    cameraFixObject->transform()->SetLocalPosition(cameraFixDefaultPos);
    cameraFixObject->transform()->SetLocalEulerAngles(cameraFixDefaultRot);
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
    cameraLocked2D = Mode2D();
    return;
  }
  cameraLocked2D = true;
  if (cameraPivot) cameraPivot->transform()->SetLocalEulerAngles(cameraRotList[static_cast<size_t>(cameraCount - 1)]);
}

void PieceManager::InitTag() {
  bool white = White();
  playerTagIsWhite = white;
  playerNameText = CPUFellow() ? "Lv." + std::to_string(SaveData::CPU2Level()) : "You";
  enemyLevelText = (CPU() || CPUFellow()) ? "Lv." + std::to_string(SaveData::CPULevel()) : "";
  if (!CPU() && !CPUFellow()) enemyNameText.clear();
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
  piece->Initialize(pieceType, cm, isPlayer, x, y);
  if (isPlayer) {
    cm->SetMaterial(matWhite, matWhiteNone);
    piece->SetSprite2D(static_cast<int>(pieceType));
  } else {
    cm->SetMaterial(matBlack, matBlackNone);
    piece->SetSprite2D(static_cast<int>(pieceType) + 6);
  }
  piece->ChangeDimension(Mode2D());
}

void PieceManager::SetMarkView() {
  bool mark = Mark();
  for (auto& row : moveEffectList) {
    for (MoveEffect* m : row) {
      if (m) m->SetSpriteRenderer(mark);
    }
  }
}

void PieceManager::ChangeMark() {
  SetMark(!Mark());
  SetMarkView();
}

void PieceManager::ChangeWhite() { SaveData::SetWhite(!SaveData::White()); }

void PieceManager::ChangeChessAnime() {
  if (AnimationNow()) return;
  SetChessAnime(!SaveData::ChessAnime());
}

void PieceManager::SettingOpen() {
  settingOpen = true;
  if (settingPanel) settingPanel->SetActive(true);
}

void PieceManager::SettingClose() {
  settingOpen = false;
  if (settingPanel) settingPanel->SetActive(false);
}
