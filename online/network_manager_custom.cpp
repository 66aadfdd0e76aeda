#include "online/network_manager_custom.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "frame/scene_change.h"
#include "frame/scene_loader.h"
#include "online/log_text.h"
#include "online/online_log.h"
#include "online/room.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "play/change_result_ui.h"
#include "play/piece_manager.h"
#include "play/post.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

using ServiceDefinition::JoinResponse;
using ServiceDefinition::JoinResult;
using Tarvo3::Mvc::Core::MessagePackObjectBase;
using Tarvo3::Mvc::Core::RestRequest;

namespace {

constexpr const char* kGameScene = "Game";

bool HasRoom(const JoinResult& result) { return result.RoomMember.RoomId && !result.RoomMember.RoomId->empty(); }

}  // namespace

NetworkManagerCustom::ConnectType NetworkManagerCustom::GetConnectType() {
  return Instance ? Instance->connectType : ConnectType::None;
}

// --- start-up ---

void NetworkManagerCustom::Start() {
  if (Instance && Instance.get() != this) return;  // a later copy of the object stays inert
  Instance = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  // Made now, so its main-loop pump listens before the first SetUp sends to it.
  Room::Instance();
  ResetTransport().Forget();

  objectSubject.ObserveOnMainThread()
      .Subscribe([](const std::function<void()>& action) {
        if (action) action();
      })
      .AddTo(this);
  engine::Ref<NetworkManagerCustom> self(this);
  auto subject = objectSubject;
  GetOnline([self, subject](bool) {
    subject.OnNext([self] {
      if (self) self->SetUpSubscriptions();
    });
  });
}

// Whatever connection a previous run of the flow left is wound down, on the main loop where the
// Room's state lives, and the first join waits for it: started from a worker, the wind-down could
// land after a quick join and dispose the connection that join had just made.
engine::Task<> NetworkManagerCustom::ResetTransport() {
  engine::Ref<NetworkManagerCustom> self(this);
  resetting_ = true;
  co_await Room::Shutdown(true);
  if (self) resetting_ = false;
}

// Its subscriptions and routines end with the object, and Instance reads as none once it goes.
void NetworkManagerCustom::OnDestroy() {}

void NetworkManagerCustom::SetUpSubscriptions() {
  Room* room = Room::Instance();
  if (!room) return;  // quitting
  auto ignore = [](std::exception_ptr) {};
  room->disconnectedSubject.ObserveOnMainThread()
      .Subscribe([this](const Room::DisconnectType& type) { OnTransportFailure(static_cast<int32_t>(type)); }, ignore)
      .AddTo(this);
  room->joinSubject.ObserveOnMainThread()
      .Subscribe([this](const JoinResult& result) { OnJoinResult(result); }, ignore)
      .AddTo(this);
  room->onJoinSubject.ObserveOnMainThread()
      .Subscribe([this](const JoinResponse& response) { OnMemberList(response); }, ignore)
      .AddTo(this);
}

void NetworkManagerCustom::GetOnline(std::function<void(bool)> result) {
  const std::string id = Tarvo::User::GenerateId();
  if (id.empty()) {
    result(false);
    return;
  }
  RestRequest::Dictionary form = {{"generate_id", id}, {"ver", engine::Application::version()}};
  RestRequest::SendWebRequest<OnlineJson>(
      Tarvo::Url::Online("GetOnline"), form,
      [result](const OnlineJson& reply) {
        OnlineJsonData = reply;
        result(true);
      },
      [result](RestRequest::WebRequestPtr) { result(false); }, 0);
}

// --- joining ---

void NetworkManagerCustom::OnlinePlay(bool isFriend, bool isCreate, const std::string& password) {
  Room* room = Room::Instance();
  if (!room || !room->SetIsFriend(isFriend)) return;
  OnlinePlayRoutine(isFriend, isCreate, password).Forget();
}

engine::Task<> NetworkManagerCustom::OnlinePlayRoutine(bool isFriend, bool isCreate, std::string password) {
  engine::Ref<NetworkManagerCustom> self(this);
  isReady = false;
  isFriendMatch = isFriend;
  matchingEnd = false;
  connectType = ConnectType::WaitMatching;
  QueueLoading(true);
  std::string failure;
  try {
    auto resetDone = [self] { return !self || !self->resetting_; };
    if (resetting_) co_await engine::WaitUntil(resetDone);
    if (!self) co_return;
    Room* room = Room::Instance();
    if (!room) throw std::runtime_error("the Room is gone");
    room->SetIsFriend(isFriend);
    engine::Task<> setUp = room->SetUp();
    co_await setUp;
    room = Room::Instance();
    if (!room) throw std::runtime_error("the Room is gone");
    engine::Task<> join = room->RunJoin(false, isFriend, isCreate, std::move(password), 0);
    co_await join;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!self) co_return;
  if (!failure.empty()) {
    engine::Log::Error("NetworkManagerCustom: the join ended with an error: " + LogText::Printable(failure));
    AbandonJoin();
  }
  QueueLoading(false);
}

void NetworkManagerCustom::OnJoinResult(const JoinResult& result) {
  // The player gave up on this join while it was on its way: no match starts behind their back,
  // and the seat it got is given back so nobody is paired with an empty chair.
  if (connectType != ConnectType::WaitMatching) {
    engine::Log::Warning("NetworkManagerCustom: a join reply came after the join was given up");
    if (HasRoom(result))
      if (Room* room = Room::Instance()) room->RunLeave().Forget();
    return;
  }
  if (HasRoom(result)) {
    isHost = result.IsHost;
    isWhite = result.RoomMember.PlayerId == 0;
    StopCoroutine(matchSuccess);
    matchSuccess = StartCoroutine(MatchSuccess());
    return;
  }
  if (isFriendMatch) {
    OpenFriendMatchError(result.IsSamePassword);
  } else {
    SetLoading(false);
  }
  AbandonJoin();
}

void NetworkManagerCustom::OpenFriendMatchError(bool isSamePassword) {
  if (samePasswordText) samePasswordText->SetActive(isSamePassword);
  if (notFindText) notFindText->SetActive(!isSamePassword);
  SetLoading(false);
  if (friendMatchError) friendMatchError->SetActive(true);
}

void NetworkManagerCustom::OnMemberList(const JoinResponse& response) {
  if (matchingEnd || !response.Members()) return;
  int seated = 0;
  for (const auto& member : *response.Members()) seated += member.PlayerId >= 0;
  if (seated <= 1) return;
  matchingEnd = true;
  OnlineLog::Reset();
}

void NetworkManagerCustom::OnTransportFailure(int32_t disconnectType) {
  // The guest is in "Game" online as soon as its join reply came; a break before the member
  // list arrived ends that game like any other.
  if (matchingEnd || connectType == ConnectType::Matching) {
    DisconnectResult(false);
    return;
  }
  SetLoading(false);
  if (connectType != ConnectType::WaitMatching) return;
  engine::Log::Warning("NetworkManagerCustom: the join broke off (disconnect type " + std::to_string(disconnectType) +
                       ")");
  if (isHost && matchSuccess) {
    TellWaitingHost();
    Disconnect();  // also frees the room on the hub, if it still hears us
    return;
  }
  AbandonJoin();
}

void NetworkManagerCustom::TellWaitingHost() {
  // The player stays on the board in view and reads why the wait ended; the panel's title
  // button is the way out. Before the waiting game has started there is nobody to tell: the
  // state is offline by then, so "Game" starts as an ordinary game.
  PieceManager* waiting = PieceManager::WaitingInstance;
  if (!waiting) return;
  if (waiting->waitingDialog) waiting->waitingDialog->SetActive(false);
  if (waiting->changeResultUI) waiting->changeResultUI->Disconnect();
}

// Offline again, so the next "Game" is an ordinary game and not a wait for an opponent.
void NetworkManagerCustom::AbandonJoin() { InitNetPlay(); }

// --- the match is made ---

engine::Routine NetworkManagerCustom::MatchSuccess() {
  // A change asked for while another runs is dropped, so each waits for the loader.
  auto loaderBusy = [] { return SceneLoader::IsActive(); };
  if (isHost) {
    SceneChange::FadeInOut(kGameScene);
    SetLoading(false);
    while (!matchingEnd) co_await engine::NextFrame();
    PieceManager::OpenMatchingCanvas();
    co_await engine::WaitForSeconds(1.0f);
    co_await engine::WaitWhile(loaderBusy);
  }
  connectType = ConnectType::Matching;
  if (SceneLoader::IsActive()) co_await engine::WaitWhile(loaderBusy);
  SceneChange::FadeInOut(kGameScene);
  SetLoading(false);
  if (!isHost) PostNetPlay();
}

void NetworkManagerCustom::PostNetPlay() {
  RestRequest::Dictionary form = {{Post::GenerateId1, Tarvo::User::GenerateId()},
                                  {Post::GenerateId2, enemyGenerateId},
                                  {Post::Friend, isFriendMatch ? "1" : "0"}};
  RestRequest::SendWebRequest<MessagePackObjectBase>(Tarvo::Url::History("InsertHstNetPlay"), form, nullptr,
                                                     nullptr, 0);
}

// --- leaving ---

void NetworkManagerCustom::Disconnect() {
  InitNetPlay();
  // A made match is left by the leave answer the result panel sends first.
  if (!matchingEnd) LeaveRoom().Forget();
}

engine::Task<> NetworkManagerCustom::LeaveRoom() {
  engine::Ref<NetworkManagerCustom> self(this);
  QueueLoading(true);
  try {
    if (Room* room = Room::Instance()) {
      engine::Task<> leave = room->RunLeave();
      co_await leave;
    }
  } catch (const std::exception& e) {
    engine::Log::Warning("NetworkManagerCustom: leaving the room failed: " + LogText::Printable(e.what()));
  }
  if (self) QueueLoading(false);
}

void NetworkManagerCustom::DisconnectResult(bool win) {
  if (PieceManager* pm = PieceManager::Instance) {
    if (pm->changeResultUI) pm->changeResultUI->Disconnect();
    pm->NetDisconnect(win);
    // A game that breaks off before it started would otherwise wait for a start that never
    // comes: the controller applies the end once the game counts as started.
    isReady = true;
  }
  Disconnect();
}

void NetworkManagerCustom::ClientDisconnect(bool isDisconnectMyself) { DisconnectResult(!isDisconnectMyself); }

void NetworkManagerCustom::InitNetPlay() {
  connectType = ConnectType::None;
  isHost = false;
  StopCoroutine(matchSuccess);
  matchSuccess = engine::Coroutine();
}

// --- the loading overlay ---

void NetworkManagerCustom::QueueLoading(bool shown) {
  engine::Ref<NetworkManagerCustom> self(this);
  objectSubject.OnNext([self, shown] {
    if (self) self->SetLoading(shown);
  });
}

void NetworkManagerCustom::SetLoading(bool shown) {
  if (loadingObject) loadingObject->SetActive(shown);
}
