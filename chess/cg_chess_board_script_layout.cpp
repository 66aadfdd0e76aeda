// Laying the reference board's pieces out from a cgBoard: live pieces on their squares, the
// captured ones stacked beside the board, and the look-ups of squares and pieces by name.
#include <algorithm>

#include "chess/cg_chess_board_script.h"
#include "chess/cg_global.h"
#include "platform/engine/transform.h"

void cgChessBoardScript::_setBoardTo(std::shared_ptr<cgBoard> board) {
  // A running request searches the board it was given and would play its move into this one.
  StopEngine();
  _abstractBoard = std::move(board);
  _livePieces.clear();
  _deadPieces.clear();
  _deadWhitePieces = _deadBlackPieces = 0;
  movesMade = static_cast<int>(_abstractBoard->moves.size());
  if (moveLog) moveLog->SetText("Moves: \n");
  _loggedMoves = 0;
  outcome = Outcome::None;
  whiteTurnToMove = _abstractBoard->whiteTurnToMove();
  // A pressed piece belongs to the old layout.
  _downPiece = nullptr;
  ClearLegalMoveColors();
  _placePieces();
}

void cgChessBoardScript::_placePieces() {
  std::vector<cgChessPieceScript*> pool = GetComponentsInChildren<cgChessPieceScript>(true);
  auto takeLast = [&pool] {
    cgChessPieceScript* p = pool.back();
    pool.pop_back();
    p->gameObject()->SetActive(true);
    return p;
  };
  const cgBoard::Squares& squares = _abstractBoard->squares;
  for (int i = 0; i < 64 && !pool.empty(); ++i) {
    const int code = squares[static_cast<std::size_t>(i)];
    if (code == 0) continue;
    cgChessPieceScript* piece = takeLast();
    piece->StartAtSquare(_getSquare(cgGlobal::SquareNames[static_cast<std::size_t>(i)]));
    _livePieces.emplace_back(piece);
    piece->dead = false;
    piece->SetType(code);
  }
  if (!pool.empty()) {
    // What is missing from the start position was captured, except the pawns that promoted.
    std::vector<int> missing(cgBoard::defaultStartPosition.begin(), cgBoard::defaultStartPosition.end());
    missing.erase(std::remove(missing.begin(), missing.end(), 0), missing.end());
    for (const auto& live : _livePieces) {
      auto it = std::find(missing.begin(), missing.end(), static_cast<int>(live->type));
      if (it != missing.end()) missing.erase(it);
    }
    int whitePromotions = 0, blackPromotions = 0;
    for (const cgMoveRef& m : _abstractBoard->moves)
      if (m && m->queened) ++(m->to < 30 ? whitePromotions : blackPromotions);
    for (int code : missing) {
      if (pool.empty()) break;
      if (code == -1 && blackPromotions > 0) {
        --blackPromotions;
        continue;
      }
      if (code == 1 && whitePromotions > 0) {
        --whitePromotions;
        continue;
      }
      cgChessPieceScript* piece = takeLast();
      piece->SetType(code);
      _setDeadPiece(piece);
    }
  }
  // A piece left over (a captured promoted piece has no place in the start position) would
  // still show where it stood last.
  for (cgChessPieceScript* unused : pool) {
    unused->dead = true;
    unused->square = nullptr;
    unused->gameObject()->SetActive(false);
  }
  engine::Ref<cgChessBoardScript> self(this);
  for (const auto& live : _livePieces) {
    live->SetCallbacks([self](cgChessPieceScript* p) { if (self) self->_pieceDown(p); },
                       [self](cgChessPieceScript* p) { if (self) self->_pieceUp(p); });
  }
}

void cgChessBoardScript::_setDeadPiece(cgChessPieceScript* piece) {
  if (!piece) return;
  piece->dead = true;
  piece->square = nullptr;
  // A captured piece is no longer live (a flip must not turn it twice).
  std::erase_if(_livePieces, [piece](const engine::Ref<cgChessPieceScript>& p) { return p.get() == piece; });
  const bool known = std::any_of(_deadPieces.begin(), _deadPieces.end(),
                                 [piece](const engine::Ref<cgChessPieceScript>& p) { return p.get() == piece; });
  if (known) return;
  int& count = piece->white ? _deadWhitePieces : _deadBlackPieces;
  piece->transform()->SetPosition({piece->white ? 3.3f : 3.0f, 0.4f * static_cast<float>(count) - 2.0f, 0});
  _deadPieces.emplace_back(piece);
  ++count;
}

cgSquareScript* cgChessBoardScript::_findSquareAt(engine::Vector3 position) const {
  cgSquareScript* nearest = nullptr;
  float best = 0;
  for (const auto& ref : _squares) {
    cgSquareScript* s = ref.get();
    if (!s) continue;
    const float d = (s->transform()->position() - position).magnitude();
    if (!nearest || d < best) nearest = s, best = d;
  }
  return nearest;
}

cgSquareScript* cgChessBoardScript::_getSquare(const std::string& name) const {
  for (const auto& s : _squares)
    if (s && s->uniqueName == name) return s.get();
  return nullptr;
}

cgChessPieceScript* cgChessBoardScript::_getPieceOn(const std::string& name) const {
  for (const auto& p : _livePieces)
    if (p && p->square && p->square->uniqueName == name) return p.get();
  return nullptr;
}
