/*
 * Connects the match controller and the result panel to the online classes without those callers
 * naming them. Install puts a NetworkPlayLink and three callbacks into the hooks; state queries
 * then read NetworkManagerCustom, and sends are forwarded to OnlineGameManager.
 */
#include "online/online_play_link.h"

#include <memory>

#include "online/network_manager_custom.h"
#include "online/online_game_manager.h"
#include "play/change_result_ui.h"

namespace {

// Fetched anew on each call and possibly null, so every user here tests it first.
NetworkManagerCustom* Network() { return NetworkManagerCustom::Instance.get(); }

}  // namespace

int NetworkPlayLink::ConnectType() const { return static_cast<int>(NetworkManagerCustom::GetConnectType()); }

// Without matchmaking the controller plays offline and never asks; white is the offline default.
bool NetworkPlayLink::isWhite() const { return Network() ? Network()->isWhite : true; }
bool NetworkPlayLink::isReady() const { return Network() && Network()->isReady; }
bool NetworkPlayLink::isFriendMatch() const { return Network() && Network()->isFriendMatch; }

void NetworkPlayLink::SetMove(int fromX, int fromY, int toX, int toY, bool enpassant, bool castling, float restTime,
                              bool myMove) {
  // Forwarded unchecked: OnlineGameManager drops the call outside a made match or when myMove is
  // false, which keeps an opponent's applied move from being sent back.
  OnlineGameManager::SetMove(fromX, fromY, toX, toY, enpassant, castling, restTime, myMove);
}

void NetworkPlayLink::PromotionSuccess(ChessPieceType type, float restTime, bool myMove) {
  OnlineGameManager::PromotionSuccess(type, restTime, myMove);
}

void NetworkPlayLink::Resign() { OnlineGameManager::Resign(); }

namespace OnlinePlayHooks {

void Install() {
  PlayHooks::Current().online = std::make_shared<NetworkPlayLink>();
  ChangeResultUI::OnlineHooks& panel = ChangeResultUI::Online();
  // The callbacks capture nothing, so they do not depend on an object of a particular scene.
  panel.setRetry = [](bool retry) { OnlineGameManager::SetRetry(retry); };
  panel.disconnect = [] {
    if (NetworkManagerCustom* network = Network()) network->Disconnect();
  };
  // The players swap colours in a rematch.
  panel.flipColour = [] {
    // This toggles, so it must run once per rematch; a second call would restore the old colour.
    if (NetworkManagerCustom* network = Network()) network->isWhite = !network->isWhite;
  };
}

}  // namespace OnlinePlayHooks
