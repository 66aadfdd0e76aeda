// The game record as it is written, and stepping it back and forth: take-back and replay.
#include <algorithm>
#include <cstdint>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;

int CountEntries(const std::string& text) { return static_cast<int>(KifuNotation::Plies(text).size()); }

// "0 1 2" becomes "0 1"; a single entry has no blank left after trimming and gives an empty
// string.
std::string DropLastEntry(const std::string& text) {
  std::string trimmed = KifuNotation::TrimEnd(text);
  size_t blank = trimmed.find_last_of(' ');
  return blank == std::string::npos ? std::string() : KifuNotation::TrimEnd(trimmed.substr(0, blank));
}
}  // namespace

// Records a ply just played. Setting kifuAll to kifu drops plies that had been stepped back over,
// so they cannot be replayed after a new move. A move without a capture still pushes null, which
// adds one entry to capturedByPly_ for each ply.
void PieceManager::AddKifu(Piece* movePiece, Piece* deadPiece, int ox, int oy, int mx, int my, bool isCastling,
                           bool isKingSide, int counter) {
  if (!kifu.empty()) kifu += SplitTurnChar;
  KifuNotation::PlyCapture captured{};
  if (deadPiece) captured = {deadPiece->pieceType, deadPiece->x, deadPiece->y};
  kifu += KifuNotation::PlyText(movePiece ? movePiece->pieceType : PT::Pawn, ox, oy, mx, my, isCastling, isKingSide,
                                deadPiece ? &captured : nullptr);
  kifuAll = kifu;
  // The list opens with "0" for the position before the first ply, so it holds one entry more than
  // the plies counted: counters 1 and 2 give "0 1 2".
  c50 += c50.empty() ? "0 " : " ";
  c50 += std::to_string(counter);
  c50All = c50;
  capturedByPly_.push_back(deadPiece);
}

// Extends the ply that AddKifu has already written, so it must run after that call and before the
// next ply is added.
void PieceManager::AddKifuPromotion(PieceType pieceType) {
  kifu = KifuNotation::TrimEnd(kifu) + PromotionChar + GetPieceTypeString(pieceType);
  kifuAll = kifu;
}

void PieceManager::SaveKifu(const std::string& rawTitle) {
  // The slots and their dialogs belong to the scene's record-slot manager.
  auto* slots = engine::FindObjectOfType<KifuLocalUserDataManager>(true);
  if (!slots) {
    Debug::LogWarning("no record slots in this scene: the game is not saved");
    return;
  }
  // A save that returns false leaves lastSavedSlot and the save button as they were, so the player
  // can try again.
  if (!slots->KifuSave(kifu, log, TaikyokuLogData::ReplaceSplit(rawTitle))) return;
  lastSavedSlot = slots->savedSlot;
  if (changeResultUI && changeResultUI->kifuSaveButton) changeResultUI->kifuSaveButton->SetActive(false);
}

void PieceManager::RestoreEnpassant(bool prev) {
  enpassantTargetPiece = nullptr;
  auto isDoubleStep = [](const KifuData& d) {
    return !d.failure && !d.castling && d.posData.pieceType == PT::Pawn && d.posData.x == d.moveData.x &&
           std::abs(d.moveData.y - d.posData.y) == 2;
  };
  if (prev) {
    auto plies = KifuPlies();
    if (plies.size() < 2) return;
    KifuData d = ConvertKifuData(plies[plies.size() - 2]);
    // The ply's own direction tells whose pawn it was: a white pawn steps up the board.
    if (isDoubleStep(d)) {
      enpassantTargetPiece = DoubleSteppedPawn(d.moveData.x, d.moveData.y, d.moveData.y > d.posData.y);
    }
    return;
  }
  auto all = KifuNotation::Plies(kifuAll);
  size_t next = KifuPlies().size();
  if (next >= all.size()) return;
  KifuData d = ConvertKifuData(all[next]);
  if (isDoubleStep(d)) enpassantTargetPiece = GetPieceFromXY(d.posData.x, d.posData.y);
}

Piece* PieceManager::DoubleSteppedPawn(int x, int y, bool white) const {
  // The ply now going back may have put its capturer on that very square; only the pawn that
  // stepped there counts.
  if (Piece* alive = GetDeadPieceFromXYAndType(x, y, PT::Pawn, false, white)) return alive;
  // Taken by the very ply now going back (en passant or not), it is revived by this step.
  Piece* taken = capturedByPly_.empty() ? nullptr : capturedByPly_.back();
  if (taken && taken->x == x && taken->y == y && taken->pieceType == PT::Pawn && taken->isPlayer == white) {
    return taken;
  }
  return GetDeadPieceFromXYAndType(x, y, PT::Pawn, true, white);
}

// Plies numbered below handiTurn do not pass the turn: with handiTurn 3, indices 0, 1 and 2 are
// White's and index 3 is Black's. With 1 or less the colours simply alternate.
bool PieceManager::PlyByWhite(size_t index) const {
  bool white = true;
  for (size_t i = 0; i < index; ++i) {
    if (static_cast<int>(i) + 1 >= handiTurn) white = !white;
  }
  return white;
}

// Reads the last ply left in kifu, so PrevFromKifu calls it after dropping the one taken back.
// With no ply left, both marks go off.
void PieceManager::ShowLastMove() {
  auto plies = KifuPlies();
  if (plies.empty()) {
    if (prevMoveEffectPiece1) prevMoveEffectPiece1->SetActive(false);
    if (prevMoveEffectPiece2) prevMoveEffectPiece2->SetActive(false);
    return;
  }
  KifuData d = ConvertKifuData(plies.back());
  if (d.failure) return;
  if (d.castling) {
    // As the move itself left them: on the rook's way, which ends a castling.
    int y = PlyByWhite(plies.size() - 1) ? 0 : 7;
    ShowMoveMarks(d.kingSide ? 7 : 0, y, d.kingSide ? 5 : 3, y);
    return;
  }
  if (d.posData.success && d.moveData.success) ShowMoveMarks(d.posData.x, d.posData.y, d.moveData.x, d.moveData.y);
}

// Returns false before touching the board when the ply does not read, and both callers then put
// nante back. They change kifu and capturedByPly_ only after success, because the step still reads
// the old record.
bool PieceManager::RestoreTurn(const std::string& ply, bool prev) {
  KifuData data = ConvertKifuData(ply);
  if (data.failure) {
    Debug::LogWarning("record: the ply \"" + ply + "\" does not read; the step is refused");
    return false;
  }
  // Going back, whiteTurn already names the side due to move after the ply, so the mover is taken
  // to be the other one.
  bool moverWhite = prev ? !whiteTurn : whiteTurn;
  bool localTakeBack = prev && whiteTurn != White();
  RestoreEnpassant(prev);
  bool anime = ChessAnime();
  if (data.castling) {
    int y = moverWhite ? 0 : 7;
    int kingTo = data.kingSide ? 6 : 2, rookFrom = data.kingSide ? 7 : 0, rookTo = data.kingSide ? 5 : 3;
    if (localTakeBack) SaveData::AddSpecialMove(SpecialMove::Castling, true, -1);
    Piece* king = GetPieceFromXY(prev ? kingTo : 4, y);
    Piece* rook = GetPieceFromXY(prev ? rookTo : rookFrom, y);
    if (king) MovePiece(king, prev ? 4 : kingTo, y, nullptr, nullptr, prev);
    // Only the rook's move carries this callback, so the turn changes once for the two pieces;
    // with no rook found it is called directly. Without animation it does nothing, and the
    // TurnChange at the end of the method serves instead.
    auto done = [this, prev, anime, type = data.promotionType] {
      if (anime) KifuTurnChange(prev, type);
    };
    if (rook) {
      MovePiece(rook, prev ? rookFrom : rookTo, y, done, nullptr, prev);
    } else {
      done();
    }
  } else {
    Piece* captured = nullptr;
    if (data.enemyData.success) {
      const auto& e = data.enemyData;
      if (prev && !capturedByPly_.empty() && capturedByPly_.back() && capturedByPly_.back()->isDead) {
        // The piece this very ply took, even when others died on the same square.
        captured = capturedByPly_.back();
      } else {
        captured = GetDeadPieceFromXYAndType(e.x, e.y, e.pieceType, prev, !moverWhite);
      }
      if (localTakeBack && captured && captured->pieceType == PT::Pawn && data.posData.pieceType == PT::Pawn &&
          e.y == data.posData.y) {
        SaveData::AddSpecialMove(SpecialMove::Enpassant, true, -1);
      }
    }
    // NextFromKifu pushes this onto capturedByPly_, so a later step back revives the very same
    // piece.
    if (!prev) pendingCapture_ = captured;
    MoveFromKifu(data, captured, prev, [this, prev, type = data.promotionType] { KifuTurnChange(prev, type); });
  }
  if (!anime) TurnChange(data.promotionType, prev, true);
  return true;
}

// Going forward, promotion and capture wait for the callback of MovePiece. Going back, they are
// applied straight after the call, so the pawn and the revived piece are restored without waiting
// for it.
void PieceManager::MoveFromKifu(const KifuData& data, Piece* enemyPiece, bool prev,
                                std::function<void()> animeEndAction) {
  if (!data.posData.success || !data.moveData.success) return;
  const auto& from = prev ? data.moveData : data.posData;
  const auto& to = prev ? data.posData : data.moveData;
  Piece* piece = GetPieceFromXY(from.x, from.y);
  bool anime = ChessAnime();
  if (!piece) {
    // Nothing to move: the turn still changes, as it does without animation.
    if (anime && animeEndAction) animeEndAction();
    return;
  }
  engine::Ref<Piece> moving(piece), captured(enemyPiece);
  MovePiece(piece, to.x, to.y, [this, data, prev, anime, moving, captured, animeEndAction] {
    if (!prev) {
      RestorePromotion(data, false, moving.get());
      EnemyFromKifu(captured.get(), false);
    }
    if (anime && animeEndAction) animeEndAction();
  }, enemyPiece, prev);
  if (prev) {
    RestorePromotion(data, true, piece);
    EnemyFromKifu(enemyPiece, true);
  }
}

void PieceManager::RestorePromotion(const KifuData& data, bool prev, Piece* piece) {
  if (!data.promotion || !piece) return;
  ChangeModel(piece, prev ? PT::Pawn : data.promotionType, piece->isPlayer, piece->x, piece->y);
  if (prev && piece->isPlayer == White()) SaveData::AddSpecialMove(SpecialMove::Promotion, true, -1);
}

void PieceManager::EnemyFromKifu(Piece* enemyPiece, bool prev) {
  if (!enemyPiece) return;
  enemyPiece->ChangeIsDead(!prev);
  AddPieceCount(enemyPiece, prev ? -1 : 1);
  // A capture shown with animation shrank the model to nothing; without an animation to grow
  // it back it returns at full size, in the 2D view too, which shows it again on the switch.
  if (prev && !ChessAnime() && enemyPiece->animator) {
    enemyPiece->animator->transform()->SetLocalScale({1, 1, 1});
  }
}

void PieceManager::KifuTurnChange(bool prev, PieceType pieceType) { TurnChange(pieceType, prev, true); }

void PieceManager::PrevFromKifu() {
  if (AnimationNow()) return;
  auto plies = KifuPlies();
  if (plies.empty()) return;
  --nante;
  if (!RestoreTurn(plies.back(), true)) {
    ++nante;
    return;
  }
  kifu = DropLastEntry(kifu);
  if (!capturedByPly_.empty()) capturedByPly_.pop_back();
  ShowLastMove();
  // A replay stepped back from its end no longer shows how the game ended.
  if (IsLoadKifu() && changeResultUI) changeResultUI->gameObject()->SetActive(false);
  // With c50 at "0 1 2", the entry before the last sets count50 to 1 and c50 becomes "0 1". The
  // test for more than one entry keeps the opening "0" in place.
  if (!c50.empty() && !c50All.empty() && CountEntries(c50) > 1) {
    auto entries = KifuNotation::Plies(c50);
    count50 = std::atoi(entries[entries.size() - 2].c_str());
    c50 = DropLastEntry(c50);
  }
  CheckThreefoldRepetition();
}

void PieceManager::NextFromKifu() {
  if (AnimationNow()) return;
  auto all = KifuNotation::Plies(kifuAll);
  size_t next = KifuPlies().size();
  if (next >= all.size()) return;
  const std::string ply = all[next];
  ++nante;
  // A castling ply does not set this, so without the reset the piece taken by an earlier step
  // would be recorded again as this ply's capture.
  pendingCapture_ = nullptr;
  if (!RestoreTurn(ply, false)) {
    --nante;
    return;
  }
  kifu = KifuNotation::TrimStart(kifu + " " + ply);
  capturedByPly_.push_back(pendingCapture_);
  if (!c50.empty() && !c50All.empty() && CountEntries(c50) < CountEntries(c50All)) {
    auto entries = KifuNotation::Plies(c50All);
    // With c50 "0 1" and c50All "0 1 2", two entries are held, so index 2 is the next one and
    // count50 becomes 2.
    const std::string& value = entries[static_cast<size_t>(CountEntries(c50))];
    count50 = std::atoi(value.c_str());
    c50 += " " + value;
  }
  CheckThreefoldRepetition();
}

void PieceManager::ResetFromKifu() {
  if (!IsLoadKifu() || AnimationNow() || !taikyokuLog) return;
  animeOverride = true;
  // The count is taken from nante once, since each step lowers it. animeOverride spans the whole
  // loop because PrevFromKifu returns without stepping while AnimationNow() is true.
  for (int i = nante; i > 0; --i) PrevFromKifu();
  animeOverride = false;
}

void PieceManager::EndFromKifu() {
  if (!IsLoadKifu() || AnimationNow() || !taikyokuLog) return;
  // The log's ply count is stored text and may claim far more plies than the record holds:
  // step no further than the plies really there.
  const auto all = static_cast<std::int64_t>(KifuNotation::Plies(kifuAll).size());
  const auto shown = static_cast<std::int64_t>(KifuPlies().size());
  std::int64_t steps = std::min(static_cast<std::int64_t>(taikyokuLog->nante) - nante, all - shown);
  animeOverride = true;
  for (; steps > 0; --steps) {
    const int before = nante;
    NextFromKifu();
    if (nante == before) break;  // a ply that does not read will not read on the next try either
  }
  animeOverride = false;
}

void PieceManager::OpenPrevTwoDialog() {
  if (AnimationNow() || gameSet) return;
  if (KnightTour) {
    KnightPrevTurn();
    return;
  }
  // The dialog is kept for a human's turn: taking back the computer's reply and the player's own
  // move then returns the turn to that player.
  if (vsMode == VSMode::EngineVsEngine) return;
  if (vsMode == VSMode::PlayerVsEngine && !whiteTurn) return;
  if (vsMode == VSMode::EngineVsPlayer && whiteTurn) return;
  if (prevTwoDialog) prevTwoDialog->SetActive(true);
}

// Takes back the first ply here and leaves the second to UpdatePrevTwo, since PrevFromKifu refuses
// to step while an animation runs. With fewer than two plies nothing is taken back.
void PieceManager::PrevTwoFromKifu() {
  if (AnimationNow() || gameSet || IsLoadKifu()) return;
  if (prevTwoDialog) prevTwoDialog->SetActive(false);
  if (KifuPlies().size() < 2) return;
  // Stopped before the boards go back, asked again once they stand (UpdatePrevTwo).
  StopComputer();
  resumeComputer_ = true;
  PrevFromKifu();
  prevTwo = true;
  logSave = false;
}

void PieceManager::UpdatePrevTwo() {
  if (prevTwoButton) {
    // Two computers leave nobody a move to take back, so the button greys like any other time
    // it cannot be used.
    bool enabled = nante > (KnightTour ? 0 : 1) && (KnightTour || vsMode != VSMode::EngineVsEngine);
    prevTwoButton->SetInteractable(enabled);
    if (auto* picture = prevTwoButton->GetComponent<engine::Image>()) {
      picture->SetColor(enabled ? engine::Color::white() : engine::Color::gray());
    }
  }
  if (prevTwo && !AnimationNowOnly()) {
    prevTwo = false;
    PrevFromKifu();
  }
  if (resumeComputer_ && !AnimationNow()) {
    resumeComputer_ = false;
    StartComputerTurn();
  }
}

void PieceManager::UpdateKifuPlay() {
  if (!IsLoadKifu() || !taikyokuLog) return;
  if (kifuTurnText) kifuTurnText->SetText(std::to_string(nante) + " / " + std::to_string(taikyokuLog->nante));
}
