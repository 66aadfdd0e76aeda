// The computer's turn: engines by level, the opening book as engine moves, and playing the
// engine's choice on the controller's board.
#include "play/piece_manager.h"

#include "chess/cg_alpha_beta_average_engine.h"
#include "chess/cg_alpha_beta_engine.h"
#include "chess/cg_alpha_beta_reverse_engine.h"
#include "chess/cg_engine_base.h"
#include "chess/cg_random_engine.h"
#include "frame/debug.h"

namespace {
using PT = ChessPieceType;

// Turns a difficulty level into an engine component, asks it for a move when the computer is to
// play, and carries the answer out on the controller's board. Control runs from StartComputerTurn
// through StartEngine to the engine, comes back in AIEngineCallback, and ends in AIPieceMove,
// which hands over to MoveSelected. The isAIThinking flag spans that wait: it goes up before the
// request, and a finished, stopped or stalled search takes it down. The engine judges moves on
// abstractBoard, so FirstOwnLegalMove supplies one from the controller's own rules when no engine
// move is accepted.
enum class Kind { Reverse, Random, Average, Best };
struct Level {
  Kind kind;
  int strong;
  int weak;
  bool book;
};
// Indexed by level - 1. Level 6 reads entry 5: the Average engine, strong depth 2, weak depth 3,
// with the book. The Random rows' depths are never applied.
const Level kLevels[10] = {
    {Kind::Reverse, 3, 3, false}, {Kind::Reverse, 2, 2, false}, {Kind::Random, 0, 0, false},
    {Kind::Random, 0, 0, true},   {Kind::Average, 2, 2, true},  {Kind::Average, 2, 3, true},
    {Kind::Average, 3, 3, true},  {Kind::Best, 3, 3, true},     {Kind::Best, 3, 4, true},
    {Kind::Best, 4, 4, true},
};
}  // namespace

cgEngineBase* PieceManager::CreateAI(int level) {
  // A level such as 0 or 11 gets the plain engine with its own default depths, and the book
  // settings are left untouched.
  if (level < 1 || level > 10) return gameObject()->AddComponent<cgAlphaBetaEngine>();
  const Level& l = kLevels[level - 1];
  cgEngineBase* engineBase = nullptr;
  cgAlphaBetaEngine* search = nullptr;
  switch (l.kind) {
    case Kind::Reverse: engineBase = search = gameObject()->AddComponent<cgAlphaBetaReverseEngine>(); break;
    case Kind::Average: engineBase = search = gameObject()->AddComponent<cgAlphaBetaAverageEngine>(); break;
    case Kind::Best: engineBase = search = gameObject()->AddComponent<cgAlphaBetaEngine>(); break;
    case Kind::Random: engineBase = gameObject()->AddComponent<cgRandomEngine>(); break;
  }
  // Null for the random engine, which is not handled as an alpha-beta engine here and so gets no
  // depths.
  if (search) {
    search->SearchDepthStrong = static_cast<std::uint8_t>(l.strong);
    search->SearchDepthWeak = static_cast<std::uint8_t>(l.weak);
  }
  engineBase->isUseTrace = l.book;
  if (l.book) engineBase->traceDataList = GetTraceData();
  return engineBase;
}


bool PieceManager::CheckCPUTurn() const {
  return vsMode == VSMode::EngineVsEngine || (vsMode == VSMode::EngineVsPlayer && whiteTurn) ||
         (vsMode == VSMode::PlayerVsEngine && !whiteTurn);
}

// The bar shrinks as the search advances: with sizes 20 to 220 and progress 0.25, t is 0.75 and
// the width 170. The thinking object is switched before the flag is tested, so it also gets hidden
// once the search is over.
void PieceManager::UpdateGauge() {
  if (!gaugeEngine) return;
  if (thinkingObject) thinkingObject->SetActive(isAIThinking);
  if (isAIThinking) {
    float t = 1 - gaugeEngine->GetProgress();
    float width = minThinkingGaugeSize + (maxThinkingGaugeSize - minThinkingGaugeSize) * t;
    if (thinkingGauge) thinkingGauge->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
  }
}

void PieceManager::StartEngine(cgEngineBase* engineBase, bool asWhite) {
  if (!engineBase) return;
  // Raised before MakeMove, so an answer that arrives during the call can still lower it.
  isAIThinking = true;
  gaugeEngine = engineBase;
  // The callback holds a Ref rather than a bare this, because the answer may come after the
  // controller is gone; it is then dropped.
  engine::Ref<PieceManager> self(this);
  engineBase->MakeMove(abstractBoard.get(), asWhite, [self](cgMoveRef move, cgEngineBase* from) {
    if (PieceManager* pm = self.get()) pm->AIEngineCallback(std::move(move), from);
  });
}

void PieceManager::StartComputerTurn() {
  if (gameSet || KnightTour || IsLoadKifu()) return;
  if (vsMode == VSMode::EngineVsEngine) {
    // With two computers aiEngine plays white and aiEngine2 black; with one, aiEngine plays
    // whichever colour the mode gives it.
    StartEngine(whiteTurn ? aiEngine : aiEngine2, whiteTurn);
  } else if (CheckCPUTurn()) {
    StartEngine(aiEngine, whiteTurn);
  }
}

void PieceManager::StopComputer() {
  // The engines search the engine board in place between frames; a stopped request leaves it
  // at the position it was asked about.
  for (cgEngineBase* e : {aiEngine, aiEngine2}) {
    if (e) e->StopAllCoroutines();
  }
  // Without this the gauge would stay up, and CheckEngineStalled could play a move for a search
  // that was called off.
  isAIThinking = false;
}

void PieceManager::CheckEngineStalled() {
  // A side with no move the engine board accepts never calls back; the controller's own rules
  // may still see one, so the computer's turn must not hang.
  if (!isAIThinking || !gaugeEngine || !gaugeEngine->Finished || gameSet || AnimationNow()) return;
  // Finished with the flag still up means no answer was handled, since AIEngineCallback lowers it
  // on each path.
  cgMoveRef own = FirstOwnLegalMove();
  isAIThinking = false;
  if (own) AIPieceMove(own);
}

void PieceManager::AIEngineCallback(cgMoveRef move, cgEngineBase* engineBase) {
  // A game that ended while the engine searched takes no more moves.
  if (gameSet || !CheckCPUTurn()) {
    isAIThinking = false;
    return;
  }
  // Each round drops the head of the engine's move list and tries the new head. With A, B, C
  // listed and A refused, A is erased and B tested. The list shrinks every time, so the loop ends,
  // at worst with a null move that brings in FirstOwnLegalMove.
  while (!move || !abstractBoard->verifyLegality(move)) {
    auto& moves = engineBase->Moves;
    if (!moves.empty()) moves.erase(moves.begin());
    if (moves.empty()) {
      move = nullptr;
      break;
    }
    move = moves.front();
  }
  PlayEngineMove(move ? move : FirstOwnLegalMove());
}


void PieceManager::PlayEngineMove(cgMoveRef move) {
  isAIThinking = false;
  if (move) AIPieceMove(move);
}

// Takes the first target of the first living piece that has one, with no weighing of moves. The
// move class must match the kind of move, because AIPieceMove finds the rook or the en passant
// victim through it.
cgMoveRef PieceManager::FirstOwnLegalMove() {
  std::vector<Piece*> movers = whiteTurn ? piecePlayerList : pieceEnemyList;
  for (Piece* p : movers) {
    if (!p || p->isDead) continue;
    for (const Point& t : TargetsOf(p)) {
      uint8_t from = GetAIIndex(p->x, p->y), to = GetAIIndex(t.x, t.y);
      // A king crossing two columns is castling: from 4 to 6 the rook goes 7 to 5, from 4 to 2 it
      // goes 0 to 3.
      if (p->pieceType == PT::King && std::abs(t.x - p->x) == 2) {
        bool shortSide = t.x == 6;
        return std::make_shared<cgCastlingMove>(from, to, 0, GetAIIndex(shortSide ? 7 : 0, t.y),
                                                GetAIIndex(shortSide ? 5 : 3, t.y));
      }
      // A pawn that changes column onto an empty square takes en passant, so the victim's square
      // is passed separately from the destination.
      if (p->pieceType == PT::Pawn && t.x != p->x && !GetPieceFromXY(t.x, t.y) && enpassantTargetPiece) {
        return std::make_shared<cgEnPassantMove>(from, to, 0,
                                                 GetAIIndex(enpassantTargetPiece->x, enpassantTargetPiece->y));
      }
      return std::make_shared<cgSimpleMove>(from, to, 0);
    }
  }
  return nullptr;
}

void PieceManager::AIPieceMove(cgMoveRef move) {
  simpleMoveWork = move;
  move->GetToIndex(moveX, moveY);
  move->GetFromIndex(originalX, originalY);
  hitPieceCurrent = GetPieceFromXY(originalX, originalY);
  enemy = GetPieceFromXY(moveX, moveY);
  attack = enemy != nullptr;
  // Only a person's en passant counts as the player's special move, even when the computer
  // plays the player's side.
  enpassant = false;
  if (move->AsEnPassant()) {
    attack = true;
    // Read before the assignment below replaces the target with this move's own.
    enemy = enpassantTargetPiece;
  }
  if (!hitPieceCurrent) return;
  // Lasts for one reply: a pawn going from row 1 to row 3 becomes the target, any other move
  // clears it.
  enpassantTargetPiece =
      (hitPieceCurrent->pieceType == PT::Pawn && std::abs(moveY - originalY) == 2) ? hitPieceCurrent : nullptr;
  castling = kingSide = false;
  Piece* rook = nullptr;
  int rookX = 0;
  if (move->AsCastling()) {
    kingSide = moveX == 6;
    rook = GetPieceFromXY(kingSide ? 7 : 0, moveY);
    rookX = kingSide ? 5 : 3;
    castling = true;
  }
  MoveSelected(rook, rookX);
}

std::vector<cgMoveList> PieceManager::GetTraceData() {
  std::vector<cgMoveList> lines;
  if (!traceHolder) return lines;
  traceHolder->Read();
  for (const std::string& line : traceHolder->traceList()) {
    auto pieces = KifuNotation::Split(line, SplitTurnChar);
    if (pieces.size() < 3) continue;
    cgMoveList moves;
    bool white = true;
    for (const std::string& piece : pieces) {
      if (piece.empty()) continue;
      KifuData ply = ConvertKifuData(piece);
      if (ply.failure) {
        Debug::LogWarning("opening book: the ply \"" + piece + "\" does not read, skipped");
        continue;
      }
      // The colour matters only for castling, where the text does not tell which back row is
      // meant.
      moves.push_back(ConvertCgSimpleMove(ply, white));
      white = !white;
    }
    if (!moves.empty()) lines.push_back(std::move(moves));
  }
  return lines;
}

// The literal squares count from black's back row, so the kings stand on 4 and 60. White castling
// short moves the king 60 to 62 and the rook 63 to 61.
cgMoveRef PieceManager::ConvertCgSimpleMove(const KifuData& d, bool pTurn) {
  if (d.castling) {
    if (pTurn) {
      return d.kingSide ? std::make_shared<cgCastlingMove>(60, 62, 0, 63, 61)
                        : std::make_shared<cgCastlingMove>(60, 58, 0, 56, 59);
    }
    return d.kingSide ? std::make_shared<cgCastlingMove>(4, 6, 0, 7, 5) : std::make_shared<cgCastlingMove>(4, 2, 0, 0, 3);
  }
  uint8_t from = GetAIIndex(d.posData.x, d.posData.y), to = GetAIIndex(d.moveData.x, d.moveData.y);
  // A victim standing off the destination square marks en passant.
  if (d.enemyData.success && (d.enemyData.x != d.moveData.x || d.enemyData.y != d.moveData.y)) {
    return std::make_shared<cgEnPassantMove>(from, to, 0, GetAIIndex(d.enemyData.x, d.enemyData.y));
  }
  return std::make_shared<cgSimpleMove>(from, to, 0);
}
