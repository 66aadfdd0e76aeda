// The reference board's life cycle, its commands (new game, reset, take-back, flip, suggestion,
// main menu) and the engine requests behind them.
#include "chess/cg_chess_board_script.h"

#include "frame/debug.h"
#include "frame/sound_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"

// Squares are collected with inactive ones included, and the engine is looked up before the
// request because StartEngine does nothing without it. Only EngineVsPlayer asks at once: there the
// engine has White and moves first.
void cgChessBoardScript::Start() {
  _squares.clear();
  for (cgSquareScript* s : GetComponentsInChildren<cgSquareScript>(true)) _squares.emplace_back(s);
  _placePieces();
  _engine = GetComponent<cgAlphaBetaEngine>();
  if (Mode == BoardMode::EngineVsPlayer) StartEngine(true, Request::Reply);
}

void cgChessBoardScript::OnDestroy() { StopEngine(); }

bool cgChessBoardScript::playerCanMove() const {
  switch (Mode) {
    case BoardMode::PlayerVsPlayer:
      return true;
    case BoardMode::PlayerVsEngine:
      return whiteTurnToMove;
    case BoardMode::EngineVsPlayer:
      return !whiteTurnToMove;
    case BoardMode::EngineVsEngine:
      return false;
  }
  // Reached only when Mode holds a value outside the enumerators.
  return false;
}

void cgChessBoardScript::StartGame(int mode) {
  // EngineVsEngine (3) is refused too, leaving Mode and the running game as they were.
  if (mode < 0 || mode > 2) return;
  Mode = static_cast<BoardMode>(mode);
  _start();
}

// The order matters: the old search ends before its board is replaced, and the new request comes
// last because it takes whatever _abstractBoard then holds.
void cgChessBoardScript::_start() {
  StopEngine();
  _setBoardTo(std::make_shared<cgBoard>());
  StartEngineReplyIfItsTurn();
}

void cgChessBoardScript::ResetBoard() {
  Debug::Log("reset");
  StopEngine();
  _setBoardTo(std::make_shared<cgBoard>());
  DestroyGameOverScreen();
  // Sets up a fresh board once more and asks the engine if it moves first. In EngineVsEngine it
  // returns at once, so the board set above is the one that stays.
  StartGame(Mode);
}

void cgChessBoardScript::RevertLastMove() {
  Debug::Log("reverting");
  // The engine may be searching this very board.
  StopEngine();
  _abstractBoard->revert();
  _setBoardTo(_abstractBoard);
}

void cgChessBoardScript::MainMenu() {
  StopEngine();
  DestroyGameOverScreen();
  if (MainMenuTemplate) {
    engine::GameObject* menu = engine::Instantiate(MainMenuTemplate.get(), MainMenuTemplate->transform()->parent());
    menu->SetActive(true);
  }
  engine::Destroy(gameObject());
}

void cgChessBoardScript::FlipBoard() {
  constexpr engine::Vector3 kViewAxis{0, 0, 1};
  // The target's half turn and each piece's own add up to 360 degrees, so pieces under the target
  // change places but stay upright.
  if (flipTarget) flipTarget->transform()->RotateAround({0, 0, 0}, kViewAxis, 180);
  // Every piece under the board, the unused ones too, so a piece placed later stands upright.
  for (cgChessPieceScript* p : GetComponentsInChildren<cgChessPieceScript>(true)) p->transform()->Rotate({0, 0, 180});
  flipped_ = !flipped_;
  if (border) border->SetSprite(flipped_ ? borderFlipped : borderUnflipped);
}

void cgChessBoardScript::SuggestMove() {
  if (!playerCanMove()) return;
  StartEngine(whiteTurnToMove, Request::Suggestion);
}

void cgChessBoardScript::playSound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  auto* source = GetComponent<engine::AudioSource>();
  // Created on the first sound, then found and reused by later ones.
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  // The player's sound-effect settings hold here too.
  source->SetMute(SoundManager::Mute::Se());
  source->SetVolume(SoundManager::Volume::Se());
  source->SetClip(clip);
  source->Play();
}

// The engine gets a raw pointer, so requestBoard_ shares ownership until the request ends. Both
// fields are set before MakeMove, so a callback arriving during that call would find them in
// place.
void cgChessBoardScript::StartEngine(bool asWhite, Request kind) {
  if (!_engine) return;
  request_ = kind;
  requestBoard_ = _abstractBoard;
  engine::Ref<cgChessBoardScript> self(this);
  _engine->MakeMove(requestBoard_.get(), asWhite, [self, kind](cgMoveRef move, cgEngineBase* e) {
    cgChessBoardScript* board = self.get();
    // The board object may be destroyed before the engine answers.
    if (!board) return;
    // Cleared before the handler runs, so the handler can start a new request without it being
    // wiped afterwards.
    board->request_ = Request::None;
    if (kind == Request::Suggestion)
      board->_engineSuggestion(std::move(move), e);
    else
      board->_engineCallback(std::move(move), e);
    // If the handler started another request, requestBoard_ already holds that one's board and
    // must be kept.
    if (board->request_ == Request::None) board->requestBoard_.reset();
  });
}

void cgChessBoardScript::StartEngineReplyIfItsTurn() {
  if (Mode == BoardMode::EngineVsPlayer && whiteTurnToMove) StartEngine(true, Request::Reply);
  if (Mode == BoardMode::PlayerVsEngine && !whiteTurnToMove) StartEngine(false, Request::Reply);
}

// The search is stopped before its board is released, since it works on that board through a raw
// pointer. Calling this with no request running is harmless.
void cgChessBoardScript::StopEngine() {
  if (_engine) _engine->StopAllCoroutines();
  request_ = Request::None;
  requestBoard_.reset();
}

// A request with no legal move never calls back; it only marks the engine finished.
bool cgChessBoardScript::RequestRunning(Request kind) const {
  // Finished is checked because request_ keeps its kind when no callback comes, as in a mated
  // position.
  return request_ == kind && _engine && !_engine->Finished;
}

void cgChessBoardScript::Update() {
  cgChessPieceScript* piece = _downPiece.get();
  if (!piece || !piece->pressed() || !CanDrag()) return;
  engine::Vector3 at;
  if (PointerOnBoardPlane(at)) piece->transform()->SetPosition({at.x, at.y, 0});
}

bool cgChessBoardScript::PointerOnBoardPlane(engine::Vector3& at) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::Vector3 screen = engine::Input::mousePosition();
  // The board lies in the plane z = 0, in front of the camera.
  screen.z = -cam->transform()->position().z;
  // ScreenToWorldPoint takes z as the distance from the camera: with the camera at z = -10,
  // screen.z is 10 and the point lands on z = 0.
  at = cam->ScreenToWorldPoint(screen);
  return true;
}

void cgChessBoardScript::ShowGameOver() {
  // One screen at a time: a second call does nothing until DestroyGameOverScreen clears the
  // reference.
  if (_gameOverScreen || !GameOverTemplate) return;
  engine::GameObject* screen = engine::Instantiate(GameOverTemplate.get(), GameOverTemplate->transform()->parent());
  screen->SetActive(true);
  _gameOverScreen = screen;
  // The outcome must be set before this runs, since anything but a win reads as a draw.
  const char* result = outcome == Outcome::WhiteWins ? "White wins"
                       : outcome == Outcome::BlackWins ? "Black wins"
                                                        : "Draw";
  for (engine::Text* text : screen->GetComponentsInChildren<engine::Text>(true))
    if (text->name() == "Result") text->SetText(result);
}

void cgChessBoardScript::DestroyGameOverScreen() {
  if (!_gameOverScreen) return;
  Debug::Log("destroying:" + _gameOverScreen->name());
  engine::Destroy(_gameOverScreen.get());
  _gameOverScreen = nullptr;
}
