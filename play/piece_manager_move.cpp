// From a touch to a finished move: the per-frame update, the touch test, the move step, the
// piece movement, the completion step and the promotion choice.
#include "frame/debug.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_draw_list.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;
}

// Runs once a frame. playTime adds up here in seconds, and SetResult sends it cut to whole
// seconds. CheckAd runs here too, so an action queued by an ad takes effect on the next pass
// through this update.
void PieceManager::Update() {
  playTime += engine::Time::deltaTime();
  UpdateRay();
  CheckAd();
  UpdateKifuPlay();
  UpdateTags();
  UpdatePrevTwo();
  UpdateGauge();
  CheckEngineStalled();
  UpdateKnightTour();
  UpdateNetPlay();
}

// whiteTurn is the side to move and White() the side this player holds, so equal values show the
// player's tag and different values the opponent's.
void PieceManager::UpdateTags() {
  // A stage has one side only: its panel stands in for the tags.
  if (KnightTour) return;
  bool mine = whiteTurn == White();
  if (playerTag3) playerTag3->SetActive(mine);
  if (enemyTag3) enemyTag3->SetActive(!mine);
  // The player's own tag is written in words rather than by key (online it shows the clock):
  // a language switched in the options mid-game is taken up here.
  if (playerNameText && !CPUFellow() && !netPlay) {
    std::string you = hooks.texts->GetText("t62");
    if (playerNameText->text() != you) playerNameText->SetText(you);
  }
}

// Turns a press into a touched object, after a row of gates. Each gate returns before any input is
// read, so a press made while the computer thinks, a piece moves or a dialog is up is dropped, not
// kept for later.
void PieceManager::UpdateRay() {
  if (gameSet || IsLoadKifu()) return;
  if (CheckCPUTurn()) return;
  if (AnimationNow() || SettingIsOpen() || BoardCovered()) return;
  if (netPlay && (whiteTurn != White() || !hooks.online->isReady())) return;
  auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
  if (shown(waitingDialog) || shown(matchingCanvas) || shown(knightHelpDialog)) return;
  // Frees the camera that OnTouchObject held when a piece was pressed. It stands before the
  // button-down test because that test returns on a frame with only a release.
  if (engine::Input::GetMouseButtonUp(0)) ObservationCamera::StopCamera = false;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  // A press on any widget (a bar, a window, a fade) is the widget's, never the board's.
  engine::Vector3 pointer = engine::Input::mousePosition();
  if (!engine::ui::RaycastAll({pointer.x, pointer.y}).empty()) return;
  // moveOK is false once a move has begun, or when the piece last picked belongs to the side not
  // to move. Markers left from either case are cleared before the new press is read.
  if (!moveOK) ClearMoveEffect();
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (!cam) return;
  engine::Ray ray = cam->ScreenPointToRay(pointer);
  engine::RaycastHit hit;
  // Whatever the camera shows can be touched, however far it has zoomed out.
  if (engine::Physics::Raycast(ray, hit, cam->farClipPlane(), hitMask)) OnTouchObject(hit.gameObject());
  if (Debug::isDebugBuild()) Debug::DrawRay(ray.origin, ray.direction * cam->farClipPlane(), engine::Color::red());
}

// The first press picks a piece and stores it in hitPieceCurrent; a later press on a shown marker
// moves that piece there. The Piece may sit on the hit object or on a parent, so both are
// searched.
void PieceManager::OnTouchObject(engine::GameObject* hit) {
  if (!hit) return;
  Piece* piece = hit->GetComponent<Piece>();
  if (!piece) piece = hit->GetComponentInParent<Piece>();
  // A shown capture target lies over its piece, wherever the ray met the two.
  if (piece && !piece->isDead) {
    MoveEffect* target = GetMoveEffect(piece->x, piece->y);
    // Only a piece of the other side gives way to the marker on its square. A press on another
    // piece of the same side stays a new selection.
    if (target && target->Shown() && moveOK && hitPieceCurrent && piece->isPlayer != hitPieceCurrent->isPlayer)
      piece = nullptr, hit = target->gameObject();
  }
  if (piece && !piece->isDead) {
    // A piece of the side not to move can still be selected and have its moves checked, but moveOK
    // is then false and the marker branch below refuses to move it. ignoreTurn lifts that limit.
    moveOK = piece->isPlayer == whiteTurn || ignoreTurn;
    SetSelectEffect(piece);
    PieceMoveCheck(piece);
    hitPieceCurrent = piece;
    ObservationCamera::StopCamera = true;
    return;
  }
  MoveEffect* marker = hit->GetComponent<MoveEffect>();
  if (marker && marker->Shown() && hitPieceCurrent && moveOK) {
    Move(hitPieceCurrent->x, hitPieceCurrent->y, marker->x, marker->y, false, false, true);
  }
}

bool PieceManager::BoardCovered() const {
  auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
  return shown(prevTwoDialog) || shown(resignDialog) || shown(promotionObject) || shown(adloadingObject) ||
         (changeResultUI && changeResultUI->gameObject()->activeInHierarchy());
}

// The same touch given by square instead of by pointer. True means the square held a piece or a
// shown marker and the touch was passed on, not that a move was made.
bool PieceManager::TouchSquare(int x, int y) {
  if (gameSet || IsLoadKifu() || CheckCPUTurn() || AnimationNow() || SettingIsOpen() || BoardCovered()) return false;
  if (!moveOK) ClearMoveEffect();
  if (Piece* piece = GetPieceFromXY(x, y)) {
    OnTouchObject(piece->gameObject());
    return true;
  }
  MoveEffect* marker = GetMoveEffect(x, y);
  if (!marker || !marker->Shown()) return false;
  OnTouchObject(marker->gameObject());
  return true;
}

// One pass lights the chosen piece and puts out the others, so at most one stays selected; a null
// argument puts out all of them.
void PieceManager::SetSelectEffect(Piece* hitPiece) {
  for (Piece* p : pieceList) {
    if (p) p->SetSelectEffect(p == hitPiece);
  }
}

// Works out the whole move first and keeps it in fields, because MoveAction reads them only after
// the pieces have landed, which may be many frames later. With no marker or no piece on the given
// squares it returns before changing anything.
void PieceManager::Move(int hitPieceX, int hitPieceY, int hitMoveX, int hitMoveY, bool netEnpassant,
                        bool netCastling, bool myMove) {
  MoveEffect* marker = GetMoveEffect(hitMoveX, hitMoveY);
  Piece* piece = GetPieceFromXY(hitPieceX, hitPieceY);
  if (!marker || !piece) return;
  if (netEnpassant) marker->enpassantPlace = true;
  if (netCastling) marker->castlingPlace = true;
  hitPieceCurrent = piece;
  moveOK = false;
  // The start square must be copied now: MovePieceEnd overwrites the piece's own x and y before
  // MoveAction records the move.
  originalX = piece->x;
  originalY = piece->y;
  moveX = marker->x;
  moveY = marker->y;
  enemy = GetPieceFromXY(moveX, moveY);
  attack = enemy != nullptr;
  enpassant = false;
  uint8_t from = GetAIIndex(originalX, originalY), to = GetAIIndex(moveX, moveY);
  // The captured pawn is not on the target square, so the lookup above finds nothing and the
  // remembered pawn takes its place. For example, a pawn going from (4,4) to (3,5) captures the
  // one on (3,4).
  if (marker->enpassantPlace && enpassantTargetPiece) {
    attack = true;
    enemy = enpassantTargetPiece;
    enpassant = true;
    simpleMoveWork = std::make_shared<cgEnPassantMove>(from, to, 0, GetAIIndex(enemy->x, enemy->y));
  }
  // Must follow the en passant test, which still needs the old value. A pawn step of two ranks,
  // such as y 1 to 3, stores the pawn; any other move clears it, so the chance lasts for one reply
  // only.
  enpassantTargetPiece =
      (piece->pieceType == PT::Pawn && std::abs(moveY - originalY) == 2) ? piece : nullptr;
  castling = kingSide = false;
  Piece* rook = nullptr;
  int rookX = 0;
  // The king's target file picks the rook: file 6 takes the rook from 7 to 5, any other file takes
  // the one from 0 to 3.
  if (marker->castlingPlace) {
    kingSide = moveX == 6;
    rook = GetPieceFromXY(kingSide ? 7 : 0, moveY);
    rookX = kingSide ? 5 : 3;
    castling = true;
    simpleMoveWork = std::make_shared<cgCastlingMove>(from, to, 0, GetAIIndex(kingSide ? 7 : 0, moveY),
                                                      GetAIIndex(rookX, moveY));
  }
  if (!enpassant && !castling) simpleMoveWork = std::make_shared<cgSimpleMove>(from, to, 0);
  // The flags sent are the ones worked out above, not the net arguments, so a special move found
  // from the marker on this device is reported as well.
  if (netPlay) {
    hooks.online->SetMove(hitPieceX, hitPieceY, hitMoveX, hitMoveY, enpassant, castling, GetRestTime(), myMove);
  }
  MoveSelected(rook, rookX);
}

// The castling rook follows the king; the completion step runs once both stand.
void PieceManager::MoveSelected(Piece* rook, int rookX) {
  int rank = moveY;
  MovePiece(hitPieceCurrent, moveX, moveY, [this, rook, rookX, rank] {
    if (rook) {
      MovePiece(rook, rookX, rank, [this] { MoveAction(); }, nullptr, false);
    } else {
      MoveAction();
    }
  }, enemy, false);
}

// Moves a piece with or without animation; both ways go through MovePieceEnd and then the
// callback. A null piece still runs the callback, so a chain of steps is not left hanging.
void PieceManager::MovePiece(Piece* piece, int x, int y, std::function<void()> onCompleteAction, Piece* enemyPiece,
                             bool back) {
  if (!piece) {
    if (onCompleteAction) onCompleteAction();
    return;
  }
  if (ChessAnime()) {
    ++animationCount;
    engine::Vector3 origin = pieceOriginal ? pieceOriginal->transform()->localPosition() : engine::Vector3{};
    auto* anim = piece->gameObject()->AddComponent<PieceAnimation>();
    engine::Ref<Piece> moving(piece), captured(enemyPiece);
    anim->SetAnimation(GetPiecePos(piece->x, piece->y, origin), GetPiecePos(x, y, origin), enemyPiece,
                       [this, moving, captured, x, y, back, onCompleteAction] {
                         // The square must be updated before the callback: MoveAction calls
                         // CheckPromotion, which reads the piece's new y.
                         MovePieceEnd(moving.get(), x, y, back);
                         if (onCompleteAction) onCompleteAction();
                         if (captured) SetMaterial(captured.get());
                         // Lowered only after the callback. In castling the callback starts the
                         // rook, so the count goes 1, 2, 1, 0 and AnimationNow stays true between
                         // the two pieces.
                         --animationCount;
                       },
                       back, piece->pieceType == PT::Knight, SaveData::ChessAnimeFast());
    return;
  }
  MovePieceEnd(piece, x, y, back);
  if (onCompleteAction) onCompleteAction();
  PlaySe("chess_piece_plastic_3");
}

void PieceManager::PlaySe(const std::string& clip, bool loop) { SoundManager::PlaySe(clip, loop); }

void PieceManager::MovePieceEnd(Piece* piece, int x, int y, bool back) {
  if (!piece) return;
  engine::Vector3 origin = pieceOriginal ? pieceOriginal->transform()->localPosition() : engine::Vector3{};
  // A move taken back is not the last move: the take-back marks the ply left on the board.
  if (!back) ShowMoveMarks(piece->x, piece->y, x, y);
  // The marks above needed the old square, so the coordinates change only from here on.
  piece->transform()->SetLocalPosition(GetPiecePos(x, y, origin));
  piece->x = x;
  piece->y = y;
  // Taking a move back undoes its count, so a piece that went from 0 to 1 returns to 0 and again
  // looks unmoved.
  piece->moveCount += back ? -1 : 1;
}

void PieceManager::ShowMoveMarks(int fromX, int fromY, int toX, int toY) {
  engine::Vector3 origin = pieceOriginal ? pieceOriginal->transform()->localPosition() : engine::Vector3{};
  if (prevMoveEffectPiece1) {
    prevMoveEffectPiece1->SetActive(true);
    prevMoveEffectPiece1->transform()->SetLocalPosition(GetPiecePos(fromX, fromY, origin));
  }
  if (prevMoveEffectPiece2) {
    prevMoveEffectPiece2->SetActive(true);
    prevMoveEffectPiece2->transform()->SetLocalPosition(GetPiecePos(toX, toY, origin));
  }
}

// Completes the move from the fields Move filled in: capture, draw counter, record, promotion,
// then turn change. whiteTurn still names the side that moved until TurnChange is called.
void PieceManager::MoveAction() {
  if (enemy) {
    enemy->ChangeIsDead(true);
    AddPieceCount(enemy, 1);
  }
  bool reachedFifty = false;
  if (!KnightTour) {
    // A pawn move or a capture resets the counter and any other ply adds one, so a quiet ply at 49
    // gives 50. A promoting pawn still counts as a pawn here, since its type changes later.
    if ((hitPieceCurrent && hitPieceCurrent->pieceType == PT::Pawn) || enemy) {
      count50 = 0;
    } else {
      ++count50;
      reachedFifty = count50 >= 50;
    }
  }
  ++nante;
  AddKifu(hitPieceCurrent, enemy, originalX, originalY, moveX, moveY, castling, kingSide, count50);
  // The fiftieth ply is in the record before the draw is declared, so the log and upload hold it.
  if (reachedFifty) SetResult(TaikyokuLogData::DRAW);
  bool promotion = CheckPromotion(hitPieceCurrent);
  // Only the player's own special moves are counted. They go to the temporary counters, which
  // SaveLog adds to the lasting totals when the game ends.
  if (whiteTurn == White()) {
    AddTempSpecialMove(SpecialMove::Enpassant, enpassant, 1);
    AddTempSpecialMove(SpecialMove::Castling, castling, 1);
    AddTempSpecialMove(SpecialMove::Promotion, promotion, 1);
  }
  // With a promotion pending the turn stays open until PromotionSuccess changes it. The computer
  // has nobody to press a button, so it takes a queen at once.
  if (!promotion) {
    TurnChange(PT::Pawn, false, false);
  } else if (CheckCPUTurn()) {
    PromotionSuccess(PT::Queen, true);
  }
}

// A player's piece is counted in the black list and an enemy's in the white one. isPawn comes
// before the type, so a piece flagged as a pawn uses slot 0 even if its type is now queen, slot 4.
// Kings are not counted.
void PieceManager::AddPieceCount(Piece* piece, int add) {
  if (!piece || piece->pieceType == PT::King) return;
  auto& list = piece->isPlayer ? blackPieceCountList : whitePieceCountList;
  size_t index = piece->isPawn ? 0 : static_cast<size_t>(piece->pieceType);
  if (index < list.size() && list[index]) list[index]->AddPieceCount(add, numSpriteList);
}

// The far rank is 7 for the player's pieces and 0 for the others. On success stopTurn holds the
// game: AnimationNow turns true, which blocks touches and resigning until a piece is chosen.
bool PieceManager::CheckPromotion(Piece* piece) {
  if (!piece || piece->pieceType != PT::Pawn || piece->y != (piece->isPlayer ? 7 : 0)) return false;
  stopTurn = true;
  bool mine = whiteTurn == White();
  if (promotionObject) {
    promotionObject->SetActive(true);
    // The other side's choice is shown upside down for the person across the device.
    engine::Transform* t = promotionObject->transform();
    t->SetLocalPosition({0, mine ? PromotionTopY : PromotionUnderY, 0});
    t->SetLocalEulerAngles({0, 0, mine ? 0.0f : 180.0f});
  }
  if (promotionCanvas) promotionCanvas->SetAlpha(mine ? 1.0f : 0.5f);
  if (netPlay) {
    for (auto& button : promotionButtonList) {
      if (button) button->SetInteractable(mine);
    }
  }
  promotionPiece = piece;
  return true;
}

void PieceManager::PromotionSuccess(PieceType pieceType, bool myMove) {
  // Only a pending promotion, and only to one of the four pieces a pawn may become.
  if (!stopTurn || !promotionPiece) return;
  if (pieceType != PT::Rook && pieceType != PT::Knight && pieceType != PT::Bishop && pieceType != PT::Queen) return;
  if (netPlay) hooks.online->PromotionSuccess(pieceType, GetRestTime(), myMove);
  Piece* piece = promotionPiece;
  ChangeModel(piece, pieceType, piece->isPlayer, piece->x, piece->y);
  // Both are cleared before the turn changes, so a second press on a button finds no pending
  // promotion and returns at the top.
  stopTurn = false;
  promotionPiece = nullptr;
  if (promotionObject) promotionObject->SetActive(false);
  ++piece->moveCount;
  // MoveAction has already recorded the pawn's move, so the choice follows it in the record.
  AddKifuPromotion(pieceType);
  TurnChange(pieceType, false, false);
  PlaySe("promotion3");
}

void PieceManager::SetMaterial(Piece* piece) {
  if (!piece || !piece->chessModel) return;
  if (piece->isPlayer) {
    piece->chessModel->SetMaterial(matWhite, matWhiteNone);
  } else {
    piece->chessModel->SetMaterial(matBlack, matBlackNone);
  }
}

// Wider than its name: also true during a take-back, while a promotion waits for its choice, and
// while hint moves are left to play.
bool PieceManager::AnimationNow() const { return animationCount > 0 || prevTwo || stopTurn || hintNum > 0; }

void PieceManager::ResetButton() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}
