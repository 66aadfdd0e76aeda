// The calls the match flow makes through the Room, the hub's pushes and the keep-alive watch.
#include <stdexcept>
#include <string>
#include <utility>

#include "online/log_text.h"
#include "online/online_game_parameter.h"
#include "online/online_log.h"
#include "online/room.h"
#include "online/room_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread.h"
#include "platform/net/grpc_channel.h"

using ServiceDefinition::HubError;

namespace {

double Now() { return engine::Engine::Current().clock().Now(); }

// The hub's texts are the hub's to choose; they reach the logs escaped.
std::string ErrorText(const HubError& error) {
  std::string text = error.message.empty() ? error.detail : error.message;
  return "status " + std::to_string(error.statusCode) + ": " + LogText::Printable(text);
}

bool HasRoom(const std::shared_ptr<Room::User>& user) {
  return user && user->roomMember.RoomId && !user->roomMember.RoomId->empty();
}

}  // namespace

// Makes one attempt and, on failure, reconnects and calls itself with the next count. The outcome
// is published on joinSubject or disconnectedSubject rather than returned.
engine::Task<> Room::RunJoin(bool comeback, bool isFriendMatch, bool isCreate, std::string password,
                             int32_t tryCount) {
  auto self = Self();
  std::string failure;
  try {
    // The previous attempt's client is closed first, so the local user does not hold two streams.
    co_await ContextDispose(user);
    // A call on a channel that never connected would only wait out its deadline.
    if (!channel) throw std::runtime_error("channel == null");
    if (grpc_connectivity_state state = channel->GetState(false); state != GRPC_CHANNEL_READY)
      throw std::runtime_error(std::string("channel not ready: ") + net::ConnectivityStateName(state));
    user = Create();
    // The attempt keeps its own reference, because the user member may be replaced during the
    // wait.
    auto joining = user;
    auto call = isFriendMatch ? joining->client->FriendCreateOrJoin(joining->generateId, joining->platform, ver,
                                                                    joining->userName, isCreate, password)
                              : joining->client->Join(joining->generateId, joining->platform, ver, joining->userName);
    // A hub that never answers counts as a failed attempt once the deadline has passed.
    const double deadline = Now() + JoinDeadline;
    auto answered = [call, deadline] { return call->isDone() || Now() >= deadline; };
    co_await engine::WaitUntil(answered);
    if (!call->isDone()) {
      // The call is not cancelled here; its client is disposed by the Connect before the next try,
      // or by a later join or shutdown.
      failure = "no reply within " + std::to_string(static_cast<int>(JoinDeadline)) + " s";
    } else if (!call->Succeeded()) {
      failure = ErrorText(call->Error());
    } else {
      const ServiceDefinition::JoinResult& result = call->Result();
      // Stored before publishing, so that subscribers calling GetPlayerId or Ready already find
      // the seat and room.
      joining->roomMember = result.RoomMember;
      Log("JoinSuccess\n" + RoomText::MemberText(joining->roomMember));
      if (!isFriendMatch)
        Log("user.roomMember.RoomId = " + LogText::Printable(joining->roomMember.RoomId.value_or("")));
      joinSubject.OnNext(result);
      co_return;
    }
  } catch (const std::exception& e) {
    // Also no channel to connect the new client on: counted like any other failed attempt, so
    // the player always hears of it.
    failure = e.what();
  }
  // The retry stands outside the handler because C++ forbids co_await inside a catch block;
  // failure carries the reason out.
  OnlineLog::Add("RunJoin tryCount = " + std::to_string(tryCount), 0, true);
  OnlineLog::Add(failure, 0, true);
  // With a maximum of 2, counts 0, 1 and 2 are tried, so Error is published after the third
  // failure.
  if (tryCount >= OnlineGameParameter::RunJoinRetryMax) {
    disconnectedSubject.OnNext(DisconnectType::Error);
    co_return;
  }
  co_await Connect();
  co_await RunJoin(comeback, isFriendMatch, isCreate, std::move(password), tryCount + 1);
}

engine::Task<> Room::Ready(bool requestInit) {
  auto self = Self();
  // The copy keeps this user and its client alive across the await, even if a new join replaces
  // the member.
  auto caller = user;
  if (!caller || !caller->client) co_return;
  auto call = caller->client->Ready(caller->roomMember.RoomId, caller->generateId, caller->platform, requestInit);
  co_await call;
  if (!call->Succeeded()) co_return;
  // Published only when the pack was requested and the hub returned one; a failed call ends
  // silently above.
  if (requestInit && call->Result()) readySubject.OnNext(*call->Result());
}

engine::Task<> Room::Act(std::optional<Chess::Command> command) {
  auto self = Self();
  auto caller = user;
  if (!caller || !caller->client) co_return;
  auto call = caller->client->Act(caller->roomMember.RoomId, caller->generateId, caller->platform, std::move(command));
  // The outcome is not examined, so a failed send publishes nothing from here.
  co_await call;
}

engine::Task<> Room::RunLeave() {
  auto self = Self();
  auto caller = user;
  if (!caller || !caller->client) co_return;
  auto call = caller->client->Leave(caller->roomMember.RoomId, caller->generateId, caller->platform);
  co_await call;
  // A failed leave keeps both the membership and the open stream.
  if (!call->Succeeded()) co_return;
  // An empty member makes HasRoom false, which stops the keep-alive watch for this user. The
  // stream is closed below even if the hub answered false.
  if (call->Result()) caller->roomMember = ServiceDefinition::RoomMember::Create();
  co_await DisposeAsync(*caller);
}

// With local seat 1, a list of seats 0 and 1 gives 1, while a list with only seat 0 gives -1. No
// Room, user or list also gives -1.
int32_t Room::GetPlayerId(const ServiceDefinition::MemberList& members) {
  Room* room = Instance();
  if (!room || !room->user || !members) return -1;
  int32_t seat = room->user->roomMember.PlayerId;
  for (const auto& member : *members)
    if (member.PlayerId == seat) return seat;
  return -1;
}

void Room::OnJoin(std::optional<ServiceDefinition::JoinResponse> jr) {
  // A push without a member list is dropped, so subscribers can rely on Members() being present.
  if (jr && jr->Members()) onJoinSubject.OnNext(*jr);
}

void Room::OnAct(std::optional<ServiceDefinition::ActResponse> ar) {
  if (ar && ar->Members()) onActSubject.OnNext(*ar);
}

void Room::OnCheckAlive() {
  auto caller = user;
  if (!caller || !caller->client) return;
  auto call = caller->client->CheckAlive(caller->generateId, caller->platform);
  std::weak_ptr<Room> weak = Self();
  auto disconnected = disconnectedSubject;
  // Runs on the thread that completes the call; only the time of the reply is written on the
  // main loop, where the watch reads it.
  std::weak_ptr<ServiceDefinition::HubCall<bool>> answer = call;
  // The call stores this callback, so it is captured weakly to avoid a cycle. The subject is
  // captured apart from the Room, so publishing does not touch a Room that may be gone.
  call->Then([answer, weak, disconnected] {
    auto call = answer.lock();
    if (!call || !call->Succeeded()) return;
    if (call->Result()) {
      Log("CheckAlive = true");
    } else {
      Log("CheckAlive = false");
      disconnected.OnNext(DisconnectType::CheckAliveFalse);
    }
    // A false answer also renews the time, since it still proves the hub replied; a failed call
    // does not, and the silence goes on growing.
    engine::MainThread::Post([weak] {
      if (auto room = weak.lock()) room->SetLastCheckAliveDate(Now());
    });
  });
}

void Room::CheckAliveTick() {
  if (!HasRoom(user)) return;
  std::optional<double> last = LastCheckAliveDate();
  // No time exists until the first reply after SetUp or Shutdown, so the watch cannot report
  // before then.
  if (!last || OnlineGameParameter::FRCheckAlive <= 0) return;
  // With a limit of 10 and a last reply at 100.0, a tick at 110.0 stays quiet and one at 110.5
  // reports. Later ticks report again until a reply arrives or the time is cleared.
  if (Now() - *last > OnlineGameParameter::FRCheckAlive) disconnectedSubject.OnNext(DisconnectType::CheckAliveDelay);
}
