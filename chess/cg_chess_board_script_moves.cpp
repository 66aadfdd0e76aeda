// Moves on the reference board: the player's drag and drop, the engine's replies and
// suggestions, and the end-of-game test with its sounds.
#include "chess/cg_chess_board_script.h"
#include "chess/cg_global.h"
#include "platform/engine/transform.h"

namespace {

const engine::Color kSuggestionColor{0, 0.5f, 0, 1};

const std::string& NameOf(int square) { return cgGlobal::SquareNames[static_cast<std::size_t>(square)]; }

}  // namespace

void cgChessBoardScript::_pieceDown(cgChessPieceScript* piece) {
  if (!piece) return;
  ClearLegalMoveColors();
  // While the engine searches the board it is left alone (the side to move is not the player's).
  const bool searching = engineThinking() || suggestionRunning();
  if (highlightLegalMoves && piece->square && !searching) {
    const std::string& from = piece->square->uniqueName;
    const engine::Color color = piece->square->legalMoveToColor;
    // Asked for with the side to move, and the range test below comes before NameOf, which indexes
    // without a check; index 64 holds the out-of-board name.
    for (const cgMoveRef& m : _abstractBoard->findStrictLegalMoves(whiteTurnToMove)) {
      if (m->from >= 64 || m->to >= 64 || NameOf(m->from) != from) continue;
      if (cgSquareScript* target = _getSquare(NameOf(m->to))) {
        target->changeColor(color);
        legalColored_.emplace_back(target);
      }
    }
  }
  // Set even while the engine searches; _pieceUp then decides whether the drop counts.
  _downPiece = piece;
  // Above the other pieces while it is carried.
  if (auto* renderer = piece->GetComponent<engine::SpriteRenderer>()) {
    dragOrder_ = renderer->sortingOrder();
    renderer->SetSortingOrder(dragOrder_ + 10);
  }
}

void cgChessBoardScript::_pieceUp(cgChessPieceScript* piece) {
  if (piece)
    if (auto* renderer = piece->GetComponent<engine::SpriteRenderer>(); renderer && _downPiece.get() == piece)
      renderer->SetSortingOrder(dragOrder_);
  // The legal-move colours go before the move, so the move's own highlight stays.
  ClearLegalMoveColors();
  // Taken into a local and cleared first, so each way out below leaves no piece marked as pressed.
  cgChessPieceScript* down = _downPiece.get();
  _downPiece = nullptr;
  // While a suggestion is searched the engine owns the board: a drop would change it under it.
  if (!down || !CanDrag()) {
    // Moving a piece to its own square snaps the sprite back; with a null square it stays where it
    // is.
    if (piece) piece->moveToSquare(piece->square.get());
    return;
  }
  engine::Vector3 at;
  if (PointerOnBoardPlane(at)) down->transform()->SetPosition({at.x, at.y, 0});
  // _findSquareAt takes the nearest square at whatever distance, so a drop beside the board counts
  // for the closest square and the move test below decides.
  cgSquareScript* target = _findSquareAt(down->transform()->position());
  cgMoveRef chosen;
  if (target && down->square) {
    for (const cgMoveRef& m : _abstractBoard->findLegalMoves(whiteTurnToMove))
      if (m->from < 64 && m->to < 64 && NameOf(m->from) == down->square->uniqueName && NameOf(m->to) == target->uniqueName)
        chosen = m;
  }
  if (chosen && _abstractBoard->verifyLegality(chosen)) {
    _makeMove(chosen);
    StartEngineReplyIfItsTurn();
  } else {
    down->moveToSquare(down->square.get());
  }
}

// Plays a move on the board, then mirrors it on the pieces. Both pieces are looked up first, since
// _getPieceOn goes by the square each live piece points to: once mover has arrived, two pieces
// could answer for the target.
void cgChessBoardScript::_makeMove(const cgMoveRef& move) {
  ++movesMade;
  playSound(moveSound);
  cgChessPieceScript* captured = _getPieceOn(NameOf(move->to));
  cgChessPieceScript* mover = _getPieceOn(NameOf(move->from));
  _abstractBoard->move(move);
  if (captured && captured != mover) _setDeadPiece(captured);
  cgSquareScript* target = _getSquare(NameOf(move->to));
  if (mover) mover->moveToSquare(target);
  // The board has already moved, so the sign on the target square tells the promoted side:
  // positive gives 5, the white queen, otherwise -5.
  if (move->queened && mover) mover->SetType(_abstractBoard->squares[move->to] > 0 ? 5 : -5);
  if (const cgCastlingMove* castling = move->AsCastling()) {
    if (cgChessPieceScript* rook = _getPieceOn(NameOf(castling->secondFrom)))
      rook->moveToSquare(_getSquare(NameOf(castling->secondTo)));
  } else if (const cgEnPassantMove* enPassant = move->AsEnPassant()) {
    // A pawn taken en passant does not stand on the target square, so the look-up of captured
    // above missed it.
    if (cgChessPieceScript* pawn = _getPieceOn(NameOf(enPassant->attackingSquare))) _setDeadPiece(pawn);
  }
  whiteTurnToMove = _abstractBoard->whiteTurnToMove();
  _checkGameOver();
  if (highlightLastMove && target) target->highlightTemporarily(target->recentMoveColor);
}

// Walks down the engine's preference list until the board accepts a move. With Moves {A, B, C} and
// A and B refused, both are erased, C is returned and Moves is left as {C}. Null means that
// nothing was accepted.
cgMoveRef cgChessBoardScript::FirstAcceptedMove(cgMoveRef move, cgEngineBase* engine) {
  while (move) {
    if (_abstractBoard->verifyLegality(move)) return move;
    if (!engine) return nullptr;
    auto& moves = engine->Moves;
    std::erase(moves, move);
    move = moves.empty() ? nullptr : moves.front();
  }
  return nullptr;
}

void cgChessBoardScript::_engineCallback(cgMoveRef move, cgEngineBase* engine) {
  // A reply that arrives while the player may move is dropped, so it cannot play in the player's
  // place.
  if (playerCanMove()) return;
  if (cgMoveRef accepted = FirstAcceptedMove(std::move(move), engine))
    _makeMove(accepted);
  else
    _checkGameOver();
}

void cgChessBoardScript::_engineSuggestion(cgMoveRef move, cgEngineBase* engine) {
  // The reverse of the guard in _engineCallback: a suggestion is of use only while the player may
  // move, and it marks two squares without playing anything.
  if (!playerCanMove()) return;
  cgMoveRef accepted = FirstAcceptedMove(std::move(move), engine);
  if (!accepted) {
    _checkGameOver();
    return;
  }
  for (int square : {static_cast<int>(accepted->from), static_cast<int>(accepted->to)})
    if (cgSquareScript* s = _getSquare(NameOf(square))) s->highlightTemporarily(kSuggestionColor);
}

// Judges the side to move: check without a move is mate, no move without check is a draw, and
// check alone just sounds. If a human White is mated by the engine, outcome is BlackWins and
// loseSound plays; between two players mate plays winSound.
void cgChessBoardScript::_checkGameOver() {
  const bool side = _abstractBoard->whiteTurnToMove();
  const bool check = _abstractBoard->isChecked(side);
  const bool anyMove = !_abstractBoard->findStrictLegalMoves(side).empty();
  if (!anyMove && check) {
    outcome = side ? Outcome::BlackWins : Outcome::WhiteWins;
    const bool matedIsPlayers = Mode != BoardMode::PlayerVsPlayer && (side ? _humanPlayerIsWhite() : _humanPlayerIsBlack());
    playSound(matedIsPlayers ? loseSound : winSound);
    ShowGameOver();
  } else if (check) {
    playSound(checkSound);
  } else if (!anyMove) {
    outcome = Outcome::Draw;
    playSound(loseSound);
    ShowGameOver();
  }
}

void cgChessBoardScript::ClearLegalMoveColors() {
  for (const auto& s : legalColored_)
    if (s) s->changeColor(s->startColor);
  legalColored_.clear();
}
