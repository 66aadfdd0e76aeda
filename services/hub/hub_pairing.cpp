// Random pairing and its guards: how often a stream or a user may join, which waiting room a
// joiner is seated in, and what happens to a player whose partner leaves before the start.
#include <algorithm>

#include "online/hub_call.h"
#include "online/hub_constants.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "services/hub/call_error.h"
#include "services/hub/hub_rooms.h"

namespace hub {

using namespace ServiceDefinition;

void HubRooms::JoinBucket::Refill(Clock::time_point now, const HubOptions& options) {
  if (!used) {
    *this = {static_cast<double>(options.joinBurst), now, true};
    return;
  }
  const double earned = std::chrono::duration<double>(now - at) / options.joinInterval;
  tokens = std::min(static_cast<double>(options.joinBurst), tokens + earned);
  at = now;
}

int32_t HubRooms::Room::EmptySeat() const {
  if (MemberCount() != 1) return -1;
  return seats[0].session ? 1 : 0;
}

std::optional<Clock::time_point> HubRooms::Room::ReadyDeadline(Clock::duration wait) const {
  std::optional<Clock::time_point> first;
  bool all = true;
  for (const Seat& seat : seats) {
    if (!seat.session || !seat.ready) {
      all = false;
      continue;
    }
    if (!first || seat.readyAt < *first) first = seat.readyAt;
  }
  if (all || !first) return std::nullopt;
  return *first + wait;
}

void HubRooms::TakeJoin(Session& session) {
  const Clock::time_point now = options_.now();
  const Identity& who = *session.identity;
  JoinBucket& user = identityJoins_[who.generateId + "_" + std::to_string(who.platform)];
  session.joins.Refill(now, options_);
  user.Refill(now, options_);
  if (session.joins.tokens < 1 || user.tokens < 1)
    throw CallError{HubStatus::ResourceExhausted, "too many joins", "Joins come too fast; try again in a few seconds"};
  session.joins.tokens -= 1;
  user.tokens -= 1;
}

bool HubRooms::Offerable(const Room& room) const {
  std::optional<Clock::time_point> deadline = room.ReadyDeadline(options_.readyWait);
  return !deadline || *deadline - options_.now() >= options_.repairMinLeft;
}

HubRooms::Room* HubRooms::WaitingRoomFor(const Session& joiner, const std::string& excluded) {
  for (const std::string& id : waiting_) {
    Room& candidate = rooms_.at(id);
    const int32_t empty = candidate.EmptySeat();
    if (id == excluded || empty < 0) continue;
    // Never against oneself, even from a second stream of the same user.
    if (sessions_.at(candidate.seats[1 - empty].session).identity == joiner.identity) continue;
    if (Offerable(candidate)) return &candidate;
  }
  return nullptr;
}

void HubRooms::Reopen(Room& room, Outbox& out) {
  room.phase = Phase::Waiting;
  room.reopened = true;
  const int32_t empty = room.EmptySeat();
  const Session& stays = sessions_.at(room.seats[1 - empty].session);
  // A random room meets a player that already waits in the seat it lacks. That player's game
  // knows its own room's id, which it keeps using: the hub moves it here behind that id.
  std::string other;
  if (!room.code && Offerable(room)) {
    for (const std::string& id : waiting_) {
      Room& candidate = rooms_.at(id);
      if (id == room.id || candidate.code || candidate.EmptySeat() != 1 - empty || !Offerable(candidate)) continue;
      if (sessions_.at(candidate.seats[empty].session).identity == stays.identity) continue;
      other = id;
      break;
    }
  }
  if (other.empty()) {
    if (!room.code) waiting_.push_front(room.id);
    return;
  }
  Room& from = rooms_.at(other);
  room.seats[empty] = from.seats[empty];
  sessions_.at(room.seats[empty].session).roomId = room.id;
  from.seats[empty] = Seat{};
  FreeRoom(other);
  room.phase = Phase::Matched;
  Log("room " + room.id.substr(0, 8) + ": meets the player of room " + other.substr(0, 8));
  Matched(room, out);
}

void HubRooms::Matched(Room& room, Outbox& out) {
  for (int32_t s = 0; s < Define::MemberMax; ++s)
    out.Send(room.seats[s].session, HubFrame::Push(MethodId::OnJoin, JoinResponse(Members(room))));
  // Two players who had both got ready for partners that left start at once.
  if (room.seats[0].ready && room.seats[1].ready) StartGame(room, out);
}

void HubRooms::StartGame(Room& room, Outbox& out) {
  room.phase = Phase::Playing;
  room.reopened = false;
  ++room.gamesStarted;
  room.turn.NewGame();
  for (int32_t s = 0; s < Define::MemberMax; ++s)
    PushCommand(room, s, Chess::Command(-1, 0, std::vector<int32_t>{}, Chess::CommandType::GameStart), out);
}

}  // namespace hub
