// The reference board view: a small 2D board that plays a game on a cgBoard with the engine's
// rules and a cgAlphaBetaEngine on the same object. Sprite pieces (cgChessPieceScript) and
// squares (cgSquareScript) live under the board object; pieces are moved by dragging them with
// the pointer, the engine replies, and legal targets and the last move are highlighted. Take-back,
// flip, a move suggestion, check and game-over sounds and a game-over screen come with it.
//
// The engine searches the board in place over several frames, so everything that changes or
// replaces the board (a take-back, a reset, a new game) stops its request first, and a drop is
// refused while a suggestion is being searched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chess/cg_alpha_beta_engine.h"
#include "chess/cg_board.h"
#include "chess/cg_chess_piece_script.h"
#include "chess/cg_square_script.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/ui_graphic.h"

class cgChessBoardScript : public engine::Component {
 public:
  enum class BoardMode { PlayerVsPlayer = 0, PlayerVsEngine = 1, EngineVsPlayer = 2, EngineVsEngine = 3 };

  std::shared_ptr<engine::AudioClip> moveSound, checkSound, winSound, loseSound;
  int movesMade = 0;
  engine::Ref<engine::Text> moveLog;
  std::shared_ptr<engine::Sprite> borderUnflipped, borderFlipped;
  engine::Ref<engine::GameObject> flipTarget;
  // Inactive objects copied when shown, as a prefab would be.
  engine::Ref<engine::GameObject> GameOverTemplate, MainMenuTemplate;
  engine::Ref<engine::SpriteRenderer> border;
  bool whiteTurnToMove = true;
  bool highlightLastMove = true;
  bool highlightLegalMoves = true;
  BoardMode Mode = BoardMode::PlayerVsEngine;
  engine::Ref<engine::GameObject> _gameOverScreen;
  std::shared_ptr<cgBoard> _abstractBoard = std::make_shared<cgBoard>();
  std::vector<engine::Ref<cgChessPieceScript>> _deadPieces, _livePieces;
  engine::Ref<cgAlphaBetaEngine> _engine;
  int _deadWhitePieces = 0, _deadBlackPieces = 0;
  engine::Ref<cgChessPieceScript> _downPiece;
  int _loggedMoves = 0;
  std::vector<engine::Ref<cgSquareScript>> _squares;

  // Who wins a finished game, as the game-over screen shows it.
  enum class Outcome { None, WhiteWins, BlackWins, Draw };
  Outcome outcome = Outcome::None;

  bool playerCanMove() const;
  bool _humanPlayerIsWhite() const { return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::PlayerVsEngine; }
  bool _humanPlayerIsBlack() const { return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::EngineVsPlayer; }

  void StartGame(int mode);
  void StartGame(BoardMode mode) { StartGame(static_cast<int>(mode)); }
  void StartPlayerVsPlayer() { StartGame(BoardMode::PlayerVsPlayer); }
  void StartPlayerVsEngine() { StartGame(BoardMode::PlayerVsEngine); }
  void StartEngineVsPlayer() { StartGame(BoardMode::EngineVsPlayer); }
  void ResetBoard();
  void RevertLastMove();
  void MainMenu();
  void FlipBoard();
  void SuggestMove();
  void playSound(const std::shared_ptr<engine::AudioClip>& clip);

  // Whether the engine is searching for the computer's reply, or for a suggestion.
  bool engineThinking() const { return RequestRunning(Request::Reply); }
  bool suggestionRunning() const { return RequestRunning(Request::Suggestion); }
  bool flipped() const { return flipped_; }

  // --- the view's steps (public for the scene's tools and tests) ---
  void _setBoardTo(std::shared_ptr<cgBoard> board);
  void _placePieces();
  void _setDeadPiece(cgChessPieceScript* piece);
  void _pieceDown(cgChessPieceScript* piece);
  void _pieceUp(cgChessPieceScript* piece);
  void _makeMove(const cgMoveRef& move);
  void _engineCallback(cgMoveRef move, cgEngineBase* engine);
  void _engineSuggestion(cgMoveRef move, cgEngineBase* engine);
  void _checkGameOver();
  cgSquareScript* _findSquareAt(engine::Vector3 position) const;
  cgSquareScript* _getSquare(const std::string& name) const;
  cgChessPieceScript* _getPieceOn(const std::string& name) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Request { None, Reply, Suggestion };

  void _start();
  // Asks the engine for a move of `asWhite` on the current board.
  void StartEngine(bool asWhite, Request kind);
  // The engine's reply to the side that just moved, when the engine plays the other side.
  void StartEngineReplyIfItsTurn();
  // Drops the engine's running request, so the board may change under it.
  void StopEngine();
  bool RequestRunning(Request kind) const;
  // The next acceptable move of a request, or null; rejected ones leave the engine's list.
  cgMoveRef FirstAcceptedMove(cgMoveRef move, cgEngineBase* engine);
  void ClearLegalMoveColors();
  void ShowGameOver();
  void DestroyGameOverScreen();
  // Where the pointer is in the board's plane, through the main camera.
  bool PointerOnBoardPlane(engine::Vector3& at) const;
  // The dragged piece follows the pointer only when a drop could be played.
  bool CanDrag() const { return playerCanMove() && !suggestionRunning(); }

  Request request_ = Request::None;
  // The board a running request searches; held so it outlives the request.
  std::shared_ptr<cgBoard> requestBoard_;
  std::vector<engine::Ref<cgSquareScript>> legalColored_;
  bool flipped_ = false;
  int dragOrder_ = 0;
};
