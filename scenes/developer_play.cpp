/*
 * Plays an online match without hands, through a component that survives scene loads and polls the
 * game each frame. Install registers its creation; Update then tries to start the match, looks for
 * a failed friend room, plays at most one step of the move list and reports the end. Progress is
 * kept in flags: those for one game are reset when a different PieceManager appears, while
 * onlineStarted_ and ended_ last as long as the driver.
 */
#include "scenes/developer_play.h"

#include <memory>
#include <utility>

#include "frame/title_manager.h"
#include "platform/engine/application.h"
#include "online/network_manager_custom.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_hooks.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "play/piece_manager.h"
#include "play/taikyoku_log_data.h"
#include "scenes/scene_list.h"

namespace developer_play {

namespace {

constexpr const char* kPrefix = "Developer play: ";

// Reads the two characters at `at`: "e4" gives x 4 and y 3. On failure x and y are left untouched.
bool Square(const std::string& text, size_t at, int& x, int& y) {
  if (at + 2 > text.size()) return false;
  char file = text[at], rank = text[at + 1];
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
  x = file - 'a';
  y = rank - '1';
  return true;
}

// Only lower-case letters count, so "e7e8Q" is refused by ParseMove.
std::optional<ChessPieceType> PromotionPiece(char c) {
  switch (c) {
    case 'q': return ChessPieceType::Queen;
    case 'r': return ChessPieceType::Rook;
    case 'b': return ChessPieceType::Bishop;
    case 'n': return ChessPieceType::Knight;
    default: return std::nullopt;
  }
}

// "e7e8q" becomes 4,6 to 4,7 with a queen. Only the form is checked; "a1a1" passes too, and
// whether a move can be played is left to the game.
std::optional<ListedMove> ParseMove(const std::string& text) {
  ListedMove m;
  m.text = text;
  if (text.size() != 4 && text.size() != 5) return std::nullopt;
  if (!Square(text, 0, m.fromX, m.fromY) || !Square(text, 2, m.toX, m.toY)) return std::nullopt;
  if (text.size() == 5) {
    m.promotion = PromotionPiece(text[4]);
    if (!m.promotion) return std::nullopt;
  }
  return m;
}

// The names are indexed by the numeric value of ResultType, so their order must follow that enum.
const char* ResultName(PieceManager::ResultType type) {
  static const char* const names[] = {"Checkmate", "Resign",  "Stalemate",  "PowerLack",
                                      "ThreefoldRepetition", "Count50", "Disconnect", "TimeUp"};
  int i = static_cast<int>(type);
  return i >= 0 && i < 8 ? names[i] : "Unknown";
}

// Runs for the whole game: starts the chosen match from the title, then plays the list.
class DeveloperPlay : public engine::Component {
 public:
  std::optional<OnlineEntry> online;
  std::vector<ListedMove> moves;
  bool quitAfterEnd = false;

 protected:
  void Update() override {
    StartOnline();
    ReportFriendError();
    PlayListedMove();
    ReportEnd();
    // The equality makes Quit run once, on the 300th frame counted, about five seconds at 60
    // frames a second. A failed friend room sets ended_ too and so also leads here.
    if (quitAfterEnd && ended_ && ++framesSinceEnd_ == kQuitAfterFrames) engine::Application::Quit();
  }

 private:
  // The match starts once matchmaking knows a hub server for its kind; before that it would
  // do nothing.
  void StartOnline() {
    if (!online || onlineStarted_) return;
    if (engine::SceneManager::GetActiveScene().name() != scenes::kTitle) return;
    NetworkManagerCustom* manager = NetworkManagerCustom::Instance.get();
    const auto& servers = NetworkManagerCustom::OnlineJsonData;
    if (!manager || !servers) {
      if (!toldWaiting_) engine::Log::Info(std::string(kPrefix) + "waiting for the back-end to name its hub servers");
      // Keeps the waiting message to one line although this branch is taken every frame until the
      // data arrives.
      toldWaiting_ = true;
      return;
    }
    // Zero or less means no server for this kind of match. Setting onlineStarted_ here as well
    // keeps the error from being logged again each frame.
    if ((online->isFriend ? servers->friendServerNo : servers->serverNo) <= 0) {
      engine::Log::Error(std::string(kPrefix) + "the back-end offers no hub server for this kind of match");
      onlineStarted_ = true;
      return;
    }
    onlineStarted_ = true;
    engine::Log::Info(std::string(kPrefix) + "starting a " +
                      (!online->isFriend ? "random match" : online->isCreate ? "friend room" : "join of a friend room"));
    // Both settings are static and would carry over from an earlier choice, so they are reset
    // before the match is requested.
    TitleManager::SetKnightTourStatic(false);
    PieceManager::LoadKifuNo = 0;
    manager->OnlinePlay(online->isFriend, online->isCreate, online->code);
  }

  // A friend room that could not be made or found ends the try: nobody is left to play.
  void ReportFriendError() {
    NetworkManagerCustom* manager = NetworkManagerCustom::Instance.get();
    // Failure is read from the error object on the screen. Testing onlineStarted_ ignores errors
    // the driver did not cause, and testing ended_ limits the report to one.
    if (!onlineStarted_ || ended_ || !manager || !manager->friendMatchError ||
        !manager->friendMatchError->activeInHierarchy())
      return;
    const bool same = manager->samePasswordText && manager->samePasswordText->activeSelf();
    engine::Log::Error(std::string(kPrefix) + "the friend room failed: " +
                       (same ? "the code is already in use" : "no room has this code"));
    ended_ = true;
  }

  // A new game (a rematch, or the host's second load of "Game") starts the list again.
  PieceManager* CurrentGame() {
    PieceManager* pm = PieceManager::Instance;
    // Both PlayListedMove and ReportEnd come through here, so whichever first sees a new instance
    // clears the old game's state. ended_ stays set, so a quit already counting down goes on
    // through a rematch.
    if (game_.get() != pm) {
      game_ = pm;
      touchedPly_.reset();
      pendingPromotion_.reset();
      stopped_ = false;
      reported_ = false;
    }
    return pm;
  }

  void PlayListedMove() {
    PieceManager* pm = CurrentGame();
    NetworkManagerCustom* manager = NetworkManagerCustom::Instance.get();
    if (!pm || !pm->netPlay || !manager || !manager->isReady || pm->gameSet || stopped_) return;
    // True when the side to move is not this player's, in which case there is nothing to do.
    if (pm->whiteTurn != pm->White()) return;
    // A pending promotion holds the turn (AnimationNow says so) until its window is answered.
    if (pendingPromotion_) {
      if (pm->AnimationNowOnly() || !pm->promotionObject || !pm->promotionObject->activeInHierarchy()) return;
      // What the promotion window's buttons call.
      pm->PromotionSuccess(*pendingPromotion_, true);
      engine::Log::Info(std::string(kPrefix) + "promoted to " + PieceTypeName(*pendingPromotion_));
      pendingPromotion_.reset();
      return;
    }
    if (pm->AnimationNow()) return;
    // The game's own move counter picks the entry, which is how the opponent's moves are skipped:
    // with "e2e4,e7e5" black waits while the counter is 0 and plays entry 1.
    const size_t ply = static_cast<size_t>(pm->nante);
    // This ply was touched in an earlier frame, yet it is still this player's turn at the same ply
    // with no animation running, so the move was refused. Without this stop the same squares would
    // be touched every frame. The index is in range because touchedPly_ is set only after the size
    // check below.
    if (touchedPly_ && *touchedPly_ == ply) {
      Stop("move " + moves[ply].text + " was not taken");
      return;
    }
    if (ply >= moves.size()) return;
    const ListedMove& m = moves[ply];
    // Even plies belong to white and odd ones to black; a mismatch means the list and the board
    // are out of step.
    if ((ply % 2 == 0) != pm->White()) {
      Stop("move " + m.text + " is not " + (pm->White() ? "white" : "black") + "'s");
      return;
    }
    // The target square is touched only if the touch on the piece's square succeeded.
    if (!pm->TouchSquare(m.fromX, m.fromY) || !pm->TouchSquare(m.toX, m.toY)) {
      Stop("move " + m.text + " cannot be touched on this board");
      return;
    }
    touchedPly_ = ply;
    // Empty for an ordinary move; otherwise later frames wait for the promotion window and answer
    // it before anything else is played.
    pendingPromotion_ = m.promotion;
    engine::Log::Info(std::string(kPrefix) + "played " + m.text);
  }

  // Ends the list for the current game only, as CurrentGame clears stopped_ for the next one.
  void Stop(const std::string& why) {
    stopped_ = true;
    engine::Log::Error(std::string(kPrefix) + why + "; the list stops here");
  }

  void ReportEnd() {
    PieceManager* pm = CurrentGame();
    if (!pm || !pm->netPlay || !pm->gameSet || reported_) return;
    reported_ = true;
    ended_ = true;
    std::string outcome = "no record";
    if (auto record = TaikyokuLogData::FromString(pm->log)) {
      const bool white = pm->White();
      // The record is seen from this player's side, so result and colour are combined. A win as
      // black compares true with false and names black; a loss as black compares false with false
      // and names white.
      if (record->result == TaikyokuLogData::DRAW) outcome = "a draw";
      else outcome = std::string((record->result == TaikyokuLogData::WIN) == white ? "white" : "black") + " won";
    }
    engine::Log::Info(std::string(kPrefix) + "game over: " + ResultName(pm->ResultReason()) + ", " + outcome +
                      " (this player is " + (pm->White() ? "white" : "black") + ")");
  }

  bool onlineStarted_ = false;
  bool toldWaiting_ = false;
  engine::Ref<PieceManager> game_;
  std::optional<size_t> touchedPly_;
  std::optional<ChessPieceType> pendingPromotion_;
  bool stopped_ = false;
  bool reported_ = false;
  bool ended_ = false;
  int framesSinceEnd_ = 0;
  static constexpr int kQuitAfterFrames = 300;
};

}  // namespace

std::optional<OnlineEntry> ParseOnline(const std::string& text) {
  if (text == "random") return OnlineEntry{};
  for (auto [prefix, create] : {std::pair{"create:", true}, std::pair{"join:", false}}) {
    const std::string p = prefix;
    // rfind at position 0 is a prefix test. "create:ABC123" gives a friend entry with create set
    // and the code "ABC123".
    if (text.rfind(p, 0) == 0 && text.size() > p.size()) return OnlineEntry{true, create, text.substr(p.size())};
  }
  return std::nullopt;
}

// One malformed move discards the whole list. The loop parses at least one piece, so empty text
// gives nullopt and not an empty list.
std::optional<std::vector<ListedMove>> ParseMoves(const std::string& text) {
  std::vector<ListedMove> list;
  // Every piece between commas must be a move, a trailing empty one too.
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    auto m = ParseMove(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!m) return std::nullopt;
    list.push_back(*m);
    if (comma == std::string::npos) return list;
    start = comma + 1;
  }
}

void Install(std::optional<OnlineEntry> online, std::vector<ListedMove> moves, bool quitAfterEnd) {
  // Moves without an online entry still install the driver, which then plays in an online match
  // started by hand.
  if (!online && moves.empty()) return;
  engine::LoadHooks::Register(engine::LoadPhase::AfterFirstScene,
                              [online = std::move(online), moves = std::move(moves), quitAfterEnd] {
                                engine::GameObject* go = engine::GameObject::Create("DeveloperPlay");
                                auto* driver = go->AddComponent<DeveloperPlay>();
                                driver->online = online;
                                driver->moves = moves;
                                driver->quitAfterEnd = quitAfterEnd;
                                // The driver must outlive the change from the title to the game,
                                // or its flags and move list would be lost with the scene.
                                engine::DontDestroyOnLoad(go);
                              });
}

}  // namespace developer_play
