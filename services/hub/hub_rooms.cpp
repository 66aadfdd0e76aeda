/*
 * Keeps sessions, rooms, the waiting queue and the friend codes in step as members sit down, leave
 * or fall silent. A session and its seat point at each other, so both sides change together. The
 * private helpers take no lock and rely on the one their public caller holds; what they want sent
 * gathers in an Outbox. Tick handles what no client frame triggers: Ready deadlines, streams
 * without a room, and pings.
 */
#include "services/hub/hub_rooms.h"

#include <algorithm>
#include <cstdio>

#include "online/hub_call.h"
#include "online/hub_constants.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "services/hub/room_id.h"

namespace hub {

using namespace ServiceDefinition;

// Only a reference to the log is kept, so the log must outlive this object.
HubRooms::HubRooms(HubOptions options, HubLog& log) : options_(std::move(options)), log_(log) {}

void HubRooms::Opened(SessionId session) {
  std::lock_guard lock(mutex_);
  sessions_[session].roomlessSince = options_.now();
}

Outbox HubRooms::Closed(SessionId session) {
  Outbox out;
  std::lock_guard lock(mutex_);
  if (!sessions_.count(session)) return out;
  // The session must still exist here: RemoveFromRoom looks it up and throws if it is gone.
  RemoveFromRoom(session, out);
  sessions_.erase(session);
  return out;
}

size_t HubRooms::RoomCount() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

size_t HubRooms::CodeCount() const {
  std::lock_guard lock(mutex_);
  return codes_.size();
}

size_t HubRooms::MemberCount() const {
  std::lock_guard lock(mutex_);
  size_t members = 0;
  for (const auto& [id, room] : rooms_) members += static_cast<size_t>(room.MemberCount());
  return members;
}

// The room starts empty, and the caller must seat someone under the same lock. The reference stays
// valid while other rooms come and go, until FreeRoom erases this one.
HubRooms::Room& HubRooms::NewRoom(std::optional<std::string> code) {
  std::string id = NewRoomId();
  while (rooms_.count(id)) id = NewRoomId();
  Room& room = rooms_[id];
  room.id = id;
  room.code = std::move(code);
  if (room.code)
    codes_[*room.code] = id;
  else
    waiting_.push_back(id);
  return room;
}

void HubRooms::TakeSeat(Room& room, int32_t seat, SessionId id, const Text& name) {
  Session& session = sessions_.at(id);
  // Both ids start equal; only a move by Reopen makes them differ.
  session.roomId = session.knownRoomId = room.id;
  session.seat = seat;
  session.missedPings = 0;
  room.seats[seat] = Seat{id, name.value_or(""), false, {}, -1};
  if (room.MemberCount() == Define::MemberMax) {
    room.phase = Phase::Matched;
    std::erase(waiting_, room.id);
  }
}

RoomMember HubRooms::MemberOf(const Room& room, int32_t seat) const {
  const auto& s = room.seats[seat];
  auto status = std::make_shared<GameStatus>(seat == 0, LifeTimeSetting::OnePlayTime,
                                             s.ready ? ConnectType::Ready : ConnectType::Connect);
  // The member record never carries the user's id: it goes to the other player.
  return RoomMember(room.id, "", 0, 1, "", seat, s.name, std::move(status));
}

MemberList HubRooms::Members(const Room& room) const {
  std::vector<RoomMember> members;
  for (int32_t seat = 0; seat < Define::MemberMax; ++seat)
    if (room.seats[seat].session) members.push_back(MemberOf(room, seat));
  return members;
}

JoinResult HubRooms::Seated(const Room& room, int32_t seat) const {
  RoomMember host = MemberOf(room, 0);
  return JoinResult(MemberOf(room, seat), seat == 0, false, host.Name);
}

// The client names the room it was told of, but the lookup uses the room it sits in. After Reopen
// moves a player from room B to room A, a call naming B passes the check and yields A. A missing
// or different id gives null.
HubRooms::Room* HubRooms::RoomOf(const Session& session, const Text& roomId) {
  if (session.roomId.empty() || !roomId || *roomId != session.knownRoomId) return nullptr;
  auto it = rooms_.find(session.roomId);
  return it == rooms_.end() ? nullptr : &it->second;
}

void HubRooms::PushCommand(const Room& room, int32_t toSeat, Chess::Command command, Outbox& out) {
  SessionId to = room.seats[toSeat].session;
  if (!to) return;
  // The member list is taken now, so a seat cleared before this call is absent from it.
  ActResponse response(Members(room), std::vector<std::optional<Chess::Command>>{std::move(command)});
  out.Send(to, HubFrame::Push(MethodId::OnAct, response));
}

void HubRooms::RemoveFromRoom(SessionId id, Outbox& out) {
  Session& session = sessions_.at(id);
  if (session.roomId.empty()) return;
  std::string roomId = std::exchange(session.roomId, "");
  session.knownRoomId.clear();
  int32_t seat = std::exchange(session.seat, -1);
  session.roomlessSince = options_.now();
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) return;
  Room& room = it->second;
  bool matched = room.phase != Phase::Waiting;
  // The seat is emptied before the cases below, which count only who is left and tell the peer
  // without listing the leaver.
  room.seats[seat] = Seat{};
  if (room.MemberCount() == 0) {
    FreeRoom(roomId);
    return;
  }
  if (room.phase == Phase::Matched && room.gamesStarted == 0) {
    Log("room " + roomId.substr(0, 8) + ": seat " + std::to_string(seat) + " left before the game");
    Reopen(room, out);
    return;
  }
  if (matched) {
    room.phase = Phase::Ended;
    PushCommand(room, 1 - seat, Chess::Command(seat, 0, std::vector<int32_t>{}, Chess::CommandType::Disconnect), out);
  }
}

// Sessions are not touched, so no member may still point here. The id must leave the waiting queue
// too, because the pairing code looks up each queued id with at, which throws for a room that is
// gone.
void HubRooms::FreeRoom(const std::string& roomId) {
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) return;
  if (it->second.code) codes_.erase(*it->second.code);
  std::erase(waiting_, roomId);
  rooms_.erase(it);
}

Outbox HubRooms::Tick() {
  Outbox out;
  std::lock_guard lock(mutex_);
  Clock::time_point now = options_.now();

  // A game whose second Ready never came: the member who is there wins by disconnection. So
  // does one whose partner left before the start and no new one came in time.
  std::vector<std::string> expired;
  for (auto& [id, room] : rooms_) {
    // A room still waiting for its first partner has no deadline; a reopened one does, once its
    // member is ready.
    if (room.phase != Phase::Matched && !(room.phase == Phase::Waiting && room.reopened)) continue;
    std::optional<Clock::time_point> deadline = room.ReadyDeadline(options_.readyWait);
    if (!deadline || now < *deadline) continue;
    const Seat& first = room.seats[0];
    // A deadline exists only while exactly one seat is ready, so this finds that seat.
    int32_t ready = first.session && first.ready && (!room.seats[1].ready || first.readyAt <= room.seats[1].readyAt) ? 0 : 1;
    int32_t absent = 1 - ready;
    PushCommand(room, ready, Chess::Command(absent, 0, std::vector<int32_t>{}, Chess::CommandType::Disconnect), out);
    // The late member loses its seat but keeps its stream, with a fresh roomless period in which
    // to join again. The ended room stays until the ready member leaves it.
    if (SessionId gone = room.seats[absent].session) {
      Session& late = sessions_.at(gone);
      late.roomId.clear();
      late.knownRoomId.clear();
      late.seat = -1;
      late.roomlessSince = now;
      room.seats[absent] = Seat{};
    }
    room.phase = Phase::Ended;
    room.reopened = false;
    expired.push_back(id);
    Log("room " + id.substr(0, 8) + ": no Ready from seat " + std::to_string(absent));
  }
  for (const std::string& id : expired) std::erase(waiting_, id);

  // A user's join count that has filled up again is forgotten.
  std::erase_if(identityJoins_, [&](const auto& entry) {
    // With a burst of 3 and an interval of 3 s, a bucket untouched for 9 s is full again, just as
    // a new one would be, so dropping it changes no limit.
    return now - entry.second.at >= options_.joinInterval * options_.joinBurst;
  });

  for (auto& [id, session] : sessions_) {
    // The ending flag keeps later ticks from asking again while the session waits for Closed.
    if (!session.roomId.empty() || session.ending || now - session.roomlessSince < options_.roomlessLimit) continue;
    session.ending = true;
    out.close.push_back({id, HubStatus::DeadlineExceeded, "no room joined in time"});
  }

  if (now < nextPing_) return out;
  // Counting from now rather than from the missed time means a late tick sends one round of pings,
  // not several.
  nextPing_ = now + options_.pingInterval;
  std::vector<SessionId> gone;
  for (auto& [id, session] : sessions_) {
    if (session.roomId.empty()) continue;
    // Checked before counting: with a limit of 6, a member that stays silent gets six pings and is
    // dropped on the seventh round.
    if (session.missedPings >= options_.missedPingLimit) {
      gone.push_back(id);
      continue;
    }
    ++session.missedPings;
    out.Send(id, HubFrame::Push(MethodId::OnCheckAlive));
  }
  for (SessionId id : gone) {
    Log("stream " + std::to_string(id) + " missed " + std::to_string(options_.missedPingLimit) + " pings");
    RemoveFromRoom(id, out);
    sessions_.at(id).ending = true;
    out.close.push_back({id, HubStatus::Unavailable, "no answer to pings"});
  }
  return out;
}

// These lines share the log's request budget, so in a busy interval they may only be counted.
void HubRooms::Log(const std::string& line) const { log_.Request(line); }

}  // namespace hub
