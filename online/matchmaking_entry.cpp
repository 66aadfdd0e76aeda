// The ways into an online match: the random-match button and the friend-room screen.
#include "frame/title_manager.h"
#include "online/network_manager_custom.h"
#include "platform/engine/log.h"
#include "platform/engine/utf8.h"
#include "play/piece_manager.h"

namespace {

void StartOnlinePlay(bool isFriend, bool isCreate, const std::string& password) {
  if (!NetworkManagerCustom::Instance) {
    engine::Log::Warning("NetworkManagerCustom: no matchmaking object, online play is not started");
    return;
  }
  NetworkManagerCustom::Instance->OnlinePlay(isFriend, isCreate, password);
}

// The code as typed: characters, not bytes, and nothing trimmed.
bool LongEnough(const std::string& code) {
  return engine::utf8::Decode(code).size() >= FriendMatchManager::MinPassword;
}

}  // namespace

void ChooseNetPlay::NetworkPlay() {
  TitleManager::SetKnightTourStatic(false);
  StartOnlinePlay(false, false, "");
  PieceManager::LoadKifuNo = 0;
}

// A code shorter than a room code does nothing and shows nothing.
void FriendMatchManager::FriendMatch(const engine::InputField* field, bool isCreate) {
  if (!field) return;
  const std::string code = field->text();
  if (!LongEnough(code)) return;
  InitGame();
  StartOnlinePlay(true, isCreate, code);
}

void FriendMatchManager::CreateFriendMatch() { FriendMatch(createInputField.get(), true); }

void FriendMatchManager::FindFriendMatch() { FriendMatch(findInputField.get(), false); }

void FriendMatchManager::InitGame() {
  TitleManager::SetKnightTourStatic(false);
  PieceManager::LoadKifuNo = 0;
}
