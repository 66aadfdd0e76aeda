// The online match as the match controller and the result panel reach it: the matchmaking
// state is read from NetworkManagerCustom, and moves, promotions, the resignation and the
// rematch answer go out through OnlineGameManager.
#pragma once

#include "play/play_hooks.h"

class NetworkPlayLink : public OnlinePlayLink {
 public:
  int ConnectType() const override;
  bool isWhite() const override;
  bool isReady() const override;
  bool isFriendMatch() const override;
  void SetMove(int fromX, int fromY, int toX, int toY, bool enpassant, bool castling, float restTime,
               bool myMove) override;
  void PromotionSuccess(ChessPieceType type, float restTime, bool myMove) override;
  void Resign() override;
};

namespace OnlinePlayHooks {

// Puts the link into the controller's hooks and fills the result panel's online answers; a
// load hook before the first scene, so every controller starts with it.
void Install();

}  // namespace OnlinePlayHooks
