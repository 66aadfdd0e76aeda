// The board view operations of the controller: camera, 2D/3D, tags, models and settings buttons.
#include <cmath>
#include <numbers>

#include "frame/options.h"
#include "frame/save_data.h"
#include "platform/engine/transform.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;

// Gives null when the scene has no camera, so callers test the pointer before each use.
engine::Transform* PivotOf(const engine::Ref<ObservationCamera>& camera) {
  return camera ? camera->transform() : nullptr;
}

// The camera itself, on its mount: the touch camera's zoom moves it.
engine::Transform* LensOf(const engine::Ref<ObservationCamera>& camera) {
  return camera && camera->camera ? camera->camera->transform() : nullptr;
}
}  // namespace

// Turns the view for Black first and records the home poses afterwards. Rotate adds to the present
// pose, so a second call on the same pivot would swing Black's view round by another 180 degrees.
void PieceManager::InitCamera() {
  // The locks are static: a new game starts with a free camera.
  ObservationCamera::StopCamera = false;
  ObservationCamera::OnObject = false;
  ObservationCamera::Mode2D = false;
  engine::Transform* pivot = PivotOf(observationCamera);
  if (!White()) {
    if (directionalLight) directionalLight->transform()->Rotate({0, 180, 0}, false);
    if (pivot) pivot->Rotate({0, 180, 0}, false);
  }
  // Recorded after the half turn, so the stored rotation already includes the side and the 3D
  // branch of SetCamera can restore it without asking White().
  if (pivot) {
    observationCameraDefaultPos = pivot->localPosition();
    observationCameraDefaultRot = pivot->localEulerAngles();
  }
  if (cameraFixObject) {
    cameraFixObjectDefaultPos = cameraFixObject->transform()->localPosition();
    cameraFixObjectDefaultRot = cameraFixObject->transform()->localEulerAngles();
  }
  // The framed zoom and the player's zoom start equal; only freeCameraPos_ is rewritten by
  // SetCamera later.
  if (engine::Transform* lens = LensOf(observationCamera)) cameraDefaultPos_ = freeCameraPos_ = lens->localPosition();
}

void PieceManager::SetCamera() {
  engine::Transform* pivot = PivotOf(observationCamera);
  engine::Transform* lens = LensOf(observationCamera);
  // Leaving the free view: its zoom is the player's. The 3D views show the board at that zoom and
  // hand it back to the free view; the flat views are always framed alike.
  if (lens && !ObservationCamera::Mode2D) freeCameraPos_ = lens->localPosition();
  // Mode2D() is the chosen setting, while ObservationCamera::Mode2D still tells which view was on
  // screen until now. It is overwritten only after the zoom above has been saved, or that test
  // would look at the new view.
  if (Mode2D()) {
    ObservationCamera::Mode2D = true;
    if (pivot) {
      pivot->SetLocalPosition(observationCameraDefaultPos);
      // Pitch 90 looks straight down. Black's half turn is spelled out because this branch does
      // not use the recorded rotation that contains it.
      pivot->SetLocalEulerAngles(White() ? engine::Vector3{90, 0, 0} : engine::Vector3{90, 180, 0});
    }
    if (cameraFixObject) {
      cameraFixObject->transform()->SetLocalPosition({0, Fix2DPosY, Fix2DPosZ});
      cameraFixObject->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    if (lens) lens->SetLocalPosition(cameraDefaultPos_);
    TurnPicturesToView();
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
  // With a free zoom of z = -8 and a default of -10, going flat stores -8 and shows -10, and
  // coming back puts -8 here again.
  if (lens) lens->SetLocalPosition(freeCameraPos_);
  TurnPicturesToView();
}

// Works out the world rotation shared by the flat pictures: the template's own lie, then a turn
// about the vertical axis to match the camera. Starting from the template and not from a piece
// keeps repeated turns from adding up.
engine::Quaternion PieceManager::PictureLie() const {
  engine::Quaternion lie = pieceOriginal && pieceOriginal->sprite2D ? pieceOriginal->sprite2D->transform()->rotation()
                                                                    : engine::Quaternion::identity();
  // The screen's up laid on the board gives the way the view faces, even from straight above.
  float heading = White() ? 0.0f : 180.0f;
  if (mainCamera) {
    engine::Vector3 up = mainCamera->transform()->up();
    // An up vector of (0, 0, 1) gives heading 0, (1, 0, 0) gives 90 and (0, 0, -1) gives 180. With
    // a level camera up has almost no horizontal part and the angle would be noise, so the side's
    // default heading stays.
    if (std::abs(up.x) + std::abs(up.z) > 1e-4f) heading = std::atan2(up.x, up.z) * 180 / std::numbers::pi_v<float>;
  }
  return engine::Quaternion::Euler({0, heading, 0}) * lie;
}

void PieceManager::TurnPicturesToView() {
  // The flat pictures turn with the view, their tops away from the player whichever side the
  // board is seen from.
  engine::Quaternion lie = PictureLie();
  for (Piece* p : pieceList) {
    if (p && p->sprite2D) p->sprite2D->transform()->SetRotation(lie);
  }
}

// Brings boards, pieces and camera in line with the stored setting. It can be called again at any
// time, as it reads Mode2D() and toggles nothing itself.
void PieceManager::SetDimension() {
  bool mode2D = Mode2D();
  if (board3D) board3D->SetActive(!mode2D);
  if (board2D) board2D->SetActive(mode2D);
  for (Piece* p : pieceList) {
    if (p) p->ChangeDimension(mode2D);
  }
  SetCamera();
  // SetCamera has just restored the home view, so the next ChangeCamera must begin with the first
  // preset.
  cameraCount = 0;
}

void PieceManager::ChangeDimension() {
  // The setting has to change first, because SetDimension and SetCamera both read it back.
  SetMode2D(!Mode2D());
  SetDimension();
}

// Steps through eight preset angles and then home. SetCamera runs first on each press, so a preset
// starts from the home position and zoom and changes the pivot's rotation alone.
void PieceManager::ChangeCamera() {
  SetCamera();
  ++cameraCount;
  // Presses 1 to 8 use entries 0 to 7 of cameraRotList, which must hold at least eight; the ninth
  // makes the count 9, resets it to 0 and keeps the home view SetCamera has set.
  if (cameraCount > 8) {
    cameraCount = 0;
    ObservationCamera::Mode2D = Mode2D();
    return;
  }
  // Marks the preset as not being the free view, so the next SetCamera does not store its lens
  // position as the player's zoom.
  ObservationCamera::Mode2D = true;
  if (engine::Transform* pivot = PivotOf(observationCamera)) {
    pivot->SetLocalEulerAngles(cameraRotList[static_cast<size_t>(cameraCount - 1)]);
  }
  // SetCamera turned the pictures to the home view, and the pivot has moved since.
  TurnPicturesToView();
}

void PieceManager::InitTag() {
  bool white = White();
  playerTagIsWhite = white;
  if (playerNameTag) playerNameTag->SetSprite(white ? playerTagSprite : enemyTagSprite);
  if (enemyNameTag) enemyNameTag->SetSprite(white ? enemyTagSprite : playerTagSprite);
  engine::Color playerColor = white ? engine::Color::black() : engine::Color::white();
  engine::Color enemyColor = white ? engine::Color::white() : engine::Color::black();
  auto level = [](int n) { return "Lv." + std::to_string(n); };
  if (playerNameText) {
    playerNameText->SetColor(playerColor);
    // With CPUFellow() on, the player's side shows a level as well, taken from CPU2Level, while
    // the opponent's comes from CPULevel.
    playerNameText->SetText(CPUFellow() ? level(SaveData::CPU2Level()) : hooks.texts->GetText("t62"));
  }
  if (enemyNameText) enemyNameText->SetColor(enemyColor);
  // A replay names the recorded opponent: the computer at its level, or a person.
  int replayedLevel = IsLoadKifu() && taikyokuLog ? static_cast<int>(taikyokuLog->playerType) : 0;
  if (enemyLevelText) {
    enemyLevelText->SetColor(enemyColor);
    enemyLevelText->SetText((CPU() || CPUFellow()) ? level(SaveData::CPULevel()) : "");
    // The recorded level replaces the current setting. A recorded person is -1 and fails this
    // test.
    if (replayedLevel > 0) enemyLevelText->SetText(level(replayedLevel));
  }
  // No level is shown in this case, so the name moves to its anchor point. A replay against a
  // person shows "t81"; a live game leaves the name blank.
  if (!CPU() && !CPUFellow() && replayedLevel <= 0 && enemyNameText) {
    enemyNameText->SetText(IsLoadKifu() && taikyokuLog ? hooks.texts->GetText("t81") : "");
    if (engine::RectTransform* rect = enemyNameText->rectTransform()) rect->SetAnchoredPosition({0, 0});
  }
}

// Swaps the piece's model for one of the given type and sets the piece up again at x, y. The old
// model is destroyed first, and the new one hangs under the animator, when there is one, so that
// it follows the animation.
void PieceManager::ChangeModel(Piece* piece, PieceType pieceType, bool isPlayer, int x, int y) {
  if (!piece) return;
  if (piece->chessModel) engine::Destroy(piece->chessModel->gameObject());
  engine::Transform* holder = piece->animator ? piece->animator->transform() : piece->transform();
  engine::GameObject* model = nullptr;
  size_t index = static_cast<size_t>(pieceType);
  if (index < chessModel.size() && chessModel[index]) {
    model = engine::Instantiate(chessModel[index].get(), holder);
  } else {
    // Without a template the piece gets an empty object, so the steps below still have a model to
    // work on.
    model = engine::GameObject::Create("Model", holder);
  }
  model->SetActive(true);
  model->transform()->SetLocalPosition({0, 0, 0});
  model->transform()->SetLocalScale({1, 1, 1});
  ChessModel* cm = model->GetComponent<ChessModel>();
  // Initialize is handed this component, so one is added when the template has none.
  if (!cm) cm = model->AddComponent<ChessModel>();
  cm->modelType = pieceType;
  if (!cm->meshRenderer) cm->FindRenderers();
  piece->Initialize(pieceType, cm, isPlayer, x, y);
  const auto& pictures = isPlayer ? chess2DSpritePlayer : chess2DSpriteEnemy;
  // White models keep their template's materials.
  if (!isPlayer) cm->SetMaterial(matBlack, matBlackNone);
  if (index < pictures.size()) piece->SetSprite2D(pictures[index]);
  // Comes last, so that the new model and picture take up the current 2D or 3D mode.
  piece->ChangeDimension(Mode2D());
}

// Applies the stored setting to the markers; the overload with an argument is what changes it, so
// ChangeMark calls that one first.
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

// Flips the saved side only; camera, light and name tags are not turned here.
void PieceManager::ChangeWhite() { SaveData::SetWhite(!SaveData::White()); }

void PieceManager::ChangeChessAnime() {
  // A press during an animation is dropped, not queued.
  if (AnimationNow()) return;
  SetChessAnime(!SaveData::ChessAnime());
}

void PieceManager::SettingOpen() {
  if (settingManager && settingManager->activeObject) settingManager->activeObject->SetActive(true);
  // Locks the camera while the panel is up. SettingClose must follow, or the lock lasts until the
  // next InitCamera.
  ObservationCamera::OnObject = true;
}

void PieceManager::SettingClose() {
  if (settingManager && settingManager->activeObject) settingManager->activeObject->SetActive(false);
  ObservationCamera::OnObject = false;
}

bool PieceManager::SettingIsOpen() const {
  // Also false when the panel itself is active but a parent is hidden.
  return settingManager && settingManager->activeObject && settingManager->activeObject->activeInHierarchy();
}
