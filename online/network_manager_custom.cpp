// Stand-in bodies until matchmaking is built: no hub is ever offered, so nothing goes online.
#include "online/network_manager_custom.h"

NetworkManagerCustom::ConnectType NetworkManagerCustom::GetConnectType() {
  return Instance ? Instance->connectType : ConnectType::None;
}

void NetworkManagerCustom::OnlinePlay(bool, bool, const std::string&) {}
void NetworkManagerCustom::Disconnect() { connectType = ConnectType::None; }
void NetworkManagerCustom::DisconnectResult(bool) { Disconnect(); }
void NetworkManagerCustom::ClientDisconnect(bool isDisconnectMyself) { DisconnectResult(!isDisconnectMyself); }
void NetworkManagerCustom::InitNetPlay() { connectType = ConnectType::None; }
void NetworkManagerCustom::GetOnline(std::function<void(bool)> result) { result(false); }
void NetworkManagerCustom::OpenFriendMatchError(bool) {}
void NetworkManagerCustom::Start() {
  if (!Instance) Instance = this;
}
void NetworkManagerCustom::OnDestroy() {}

void ChooseNetPlay::NetworkPlay() {
  if (NetworkManagerCustom::Instance) NetworkManagerCustom::Instance->OnlinePlay(false, false, "");
}

void FriendMatchManager::CreateFriendMatch() {}
void FriendMatchManager::FindFriendMatch() {}
void FriendMatchManager::InitGame() {}
