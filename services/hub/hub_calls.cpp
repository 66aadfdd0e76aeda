// The six calls as the hub answers them, and the reading of request frames.
#include <algorithm>
#include <exception>

#include "online/hub_call.h"
#include "online/hub_constants.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "online/log_text.h"
#include "services/hub/call_error.h"
#include "services/hub/hub_rooms.h"
#include "servicekit/secret_mask.h"

namespace hub {

using namespace ServiceDefinition;

namespace {

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A two-byte
// "é" counts as 1, so the limit is the same for every script. The text is not checked for being
// valid UTF-8.
size_t CharacterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

// Walks the argument tuple at compile time and tests only its direct Text members; a null one
// passes. Numbers, and whatever lies inside a nested command, are not looked at.
template <class Tuple>
void CheckTexts(const Tuple& args) {
  std::apply(
      [](const auto&... item) {
        auto check = [](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Text>) {
            if (value && CharacterCount(*value) > static_cast<size_t>(Config::MaxText))
              throw CallError{HubStatus::InvalidArgument, "text too long",
                              "A text argument is longer than " + std::to_string(Config::MaxText) + " characters"};
          }
        };
        (check(item), ...);
      },
      args);
}

// A user id as the log may show it: masked, and escaped, since it is the client's own text.
std::string Who(const std::string& generateId) { return LogText::Printable(Tarvo::MaskSecret(generateId)); }

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A Move is [rest time x 100, from x, from y, to x, to y, en passant, castling].
bool ValidMove(const std::vector<int32_t>& d) {
  // The length test must come first, as the lines below index up to d[6]. The rest time in d[0] is
  // not judged here, because Act clamps it instead of refusing the move.
  if (d.size() != 7) return false;
  for (int i = 1; i <= 4; ++i)
    if (!InRange(d[i], 0, 7)) return false;
  return InRange(d[5], 0, 1) && InRange(d[6], 0, 1);
}

// A Promotion is [rest time x 100, piece]: rook 1, knight 2, bishop 3 or queen 4.
bool ValidPromotion(const std::vector<int32_t>& d) { return d.size() == 2 && InRange(d[1], 1, 4); }

// The mover's clock cannot hold more than the 30 seconds of one move.
int32_t ClampRestTime(int32_t hundredths) { return std::clamp(hundredths, 0, 3000); }

}  // namespace

// Finds the session and ties the stream to one user. The first joining call stores the id and
// platform; after that, a call with another id, or the same id on another platform, is refused.
// Before any join the other calls pass without storing an identity. An unknown session id makes
// at() throw, which Received rules out beforehand.
HubRooms::Session& HubRooms::Caller(SessionId id, const Text& generateId, int32_t platform, bool joining) {
  Session& session = sessions_.at(id);
  if (!generateId || generateId->empty())
    throw CallError{HubStatus::InvalidArgument, "no generateId", "The call names no user"};
  Identity who{*generateId, platform};
  if (session.identity && !(*session.identity == who))
    throw CallError{HubStatus::PermissionDenied, "identity", "This stream belongs to another user"};
  if (!session.identity && joining) session.identity = who;
  return session;
}

std::string HubRooms::Join(SessionId id, int32_t messageId, const JoinArgs& args, Outbox& out) {
  const auto& [generateId, platform, ver, name] = args;
  Session& session = Caller(id, generateId, platform, true);
  TakeJoin(session);
  // The room it leaves is not offered to it again: a client that joins over and over would
  // otherwise keep one waiting player to itself.
  const std::string left = session.roomId;
  // Leaving comes before the search, so a player never holds seats in two rooms. The old room id
  // is a copy and survives whatever the removal does to the session.
  RemoveFromRoom(id, out);

  Room* room = WaitingRoomFor(session, left);
  // A player who finds a waiting room takes its empty seat; otherwise a new room without a
  // password is made and its first player sits on seat 0.
  int32_t seat = room ? room->EmptySeat() : 0;
  if (!room) room = &NewRoom(std::nullopt);
  TakeSeat(*room, seat, id, name);
  Log("join " + Who(*generateId) + " room " + room->id.substr(0, 8) + " seat " + std::to_string(seat));
  std::string reply = HubFrame::Reply(messageId, MethodId::Join, Seated(*room, seat));
  // The second player completes the room. The reply is already built by then, so it shows the room
  // as it was before Matched ran.
  if (room->MemberCount() == Define::MemberMax) Matched(*room, out);
  return reply;
}

std::string HubRooms::FriendCreateOrJoin(SessionId id, int32_t messageId, const FriendCreateOrJoinArgs& args,
                                         Outbox& out) {
  const auto& [generateId, platform, ver, name, isCreate, password] = args;
  Session& session = Caller(id, generateId, platform, true);
  TakeJoin(session);
  // The old room is left before the password is looked at, so even a refused call costs the caller
  // its earlier seat.
  RemoveFromRoom(id, out);
  // Refusals are ordinary replies, not error frames. The flag is true only when a new room was
  // asked for under a password already in use.
  auto refuse = [&](bool samePassword) {
    return HubFrame::Reply(messageId, MethodId::FriendCreateOrJoin,
                           JoinResult(RoomMember::Create(), false, samePassword, Text("")));
  };
  if (!password || password->empty()) return refuse(false);

  auto code = codes_.find(*password);
  if (isCreate) {
    if (code != codes_.end()) return refuse(true);
    Room& room = NewRoom(*password);
    TakeSeat(room, 0, id, name);
    Log("friend room " + room.id.substr(0, 8) + " made by " + Who(*generateId));
    return HubFrame::Reply(messageId, MethodId::FriendCreateOrJoin, Seated(room, 0));
  }
  if (code == codes_.end()) return refuse(false);
  // Relies on codes_ holding only passwords of rooms that still exist; at() throws for any other.
  Room& room = rooms_.at(code->second);
  const int32_t seat = room.EmptySeat();
  // The order of the tests matters: a negative seat has to be caught before 1 - seat is used as an
  // index. With seat 1 empty, seat 0 is looked up, and a player cannot join their own room from a
  // second stream. A waiting room must therefore have someone in its other seat.
  if (room.phase != Phase::Waiting || seat < 0 || sessions_.at(room.seats[1 - seat].session).identity == session.identity ||
      !Offerable(room))
    return refuse(false);
  TakeSeat(room, seat, id, name);
  Log("friend room " + room.id.substr(0, 8) + " joined by " + Who(*generateId));
  std::string reply = HubFrame::Reply(messageId, MethodId::FriendCreateOrJoin, Seated(room, seat));
  Matched(room, out);
  return reply;
}

std::string HubRooms::Leave(SessionId id, int32_t messageId, const LeaveArgs& args, Outbox& out) {
  const auto& [roomId, generateId, platform] = args;
  Session& session = Caller(id, generateId, platform, false);
  // A room id that is not the caller's current room gets a plain false and changes nothing.
  if (!RoomOf(session, roomId)) return HubFrame::Reply(messageId, MethodId::Leave, false);
  RemoveFromRoom(id, out);
  return HubFrame::Reply(messageId, MethodId::Leave, true);
}

std::string HubRooms::Ready(SessionId id, int32_t messageId, const ReadyArgs& args, Outbox& out) {
  const auto& [roomId, generateId, platform, requestInit] = args;
  Session& session = Caller(id, generateId, platform, false);
  Room* room = RoomOf(session, roomId);
  // An empty pack tells the caller that it has no such room; this is not an error frame.
  if (!room) return HubFrame::Reply(messageId, MethodId::Ready, std::optional<GamePack>());
  // A member whose partner left before the start keeps its Ready for the next one.
  if (room->phase == Phase::Matched || (room->phase == Phase::Waiting && room->reopened)) {
    Seat& mine = room->seats[session.seat];
    // Only the first Ready sets the time, so repeating the call does not move readyAt forward.
    if (!mine.ready) {
      mine.ready = true;
      mine.readyAt = options_.now();
    }
    if (room->phase == Phase::Matched && room->seats[0].ready && room->seats[1].ready) StartGame(*room, out);
  }
  // Read after the possible start above, so the reply reflects any phase change made there.
  // Waiting and Matched are both reported as Ready.
  KyokuState state = room->phase == Phase::Playing ? KyokuState::Playing
                     : room->phase == Phase::Ended ? KyokuState::Shukyoku
                                                   : KyokuState::Ready;
  return HubFrame::Reply(messageId, MethodId::Ready,
                         std::optional<GamePack>(GamePack(state, LifeTimeSetting::OnePlayTime, Members(*room))));
}

std::string HubRooms::CheckAlive(SessionId id, int32_t messageId, const CheckAliveArgs& args) {
  const auto& [generateId, platform] = args;
  Session& session = Caller(id, generateId, platform, false);
  // Any answer clears the whole count, not just one missed ping.
  session.missedPings = 0;
  return HubFrame::Reply(messageId, MethodId::CheckAlive, true);
}

// Checks a player's command and passes it to the other seat. A command that breaks a rule is
// answered with false and the stream goes on; only a problem with the caller's identity becomes an
// error frame.
std::string HubRooms::Act(SessionId id, int32_t messageId, const ActArgs& args, Outbox& out) {
  const auto& [roomId, generateId, platform, sent] = args;
  Session& session = Caller(id, generateId, platform, false);
  Room* room = RoomOf(session, roomId);
  auto answer = [&](bool accepted) { return HubFrame::Reply(messageId, MethodId::Act, accepted); };
  if (!room || !sent) return answer(false);

  Chess::Command command = *sent;
  int32_t seat = session.seat;
  int32_t peer = 1 - seat;
  // Session 0 marks an empty seat.
  bool hasPeer = room->seats[peer].session != 0;
  // The sender's seat comes from the stream, whatever the command claims.
  command.playerId = seat;
  // A separate copy, with missing data read as an empty list, so the size checks below refuse it
  // without a null test.
  const std::vector<int32_t> data = command.data.value_or(std::vector<int32_t>{});

  switch (command.type) {
    case Chess::CommandType::Move:
    case Chess::CommandType::Promotion: {
      bool valid = command.type == Chess::CommandType::Move ? ValidMove(data) : ValidPromotion(data);
      if (!valid || !command.data || room->phase != Phase::Playing || !hasPeer) return answer(false);
      // Asked last, so a command with a bad shape, in the wrong phase or without a peer never
      // reaches the turn state.
      if (!TakeTurn(room->turn, seat, command.type, data)) return answer(false);
      (*command.data)[0] = ClampRestTime((*command.data)[0]);
      // The peer gets the clamped clock: 4200 goes out as 3000, and -5 as 0.
      PushCommand(*room, peer, std::move(command), out);
      return answer(true);
    }
    case Chess::CommandType::Resign:
      if (room->phase != Phase::Playing || !hasPeer) return answer(false);
      // Whatever data the client attached to a resignation is dropped, not passed on.
      command.data = std::vector<int32_t>{};
      room->phase = Phase::Ended;
      PushCommand(*room, peer, std::move(command), out);
      return answer(true);
    case Chess::CommandType::Retry: {
      // The one value is the player's answer: 0 leaves the room, 1 asks for a rematch.
      if (!command.data || data.size() != 1 || !InRange(data[0], 0, 1)) return answer(false);
      if (room->phase != Phase::Playing && room->phase != Phase::Ended) return answer(false);
      if (data[0] == 0) {
        Log("room " + room->id.substr(0, 8) + ": seat " + std::to_string(seat) + " leaves after the game");
        // The log line above reads the room before this removal, and nothing after it uses the
        // room pointer again.
        RemoveFromRoom(id, out);
        return answer(true);
      }
      // The wish is kept on the seat. The first player to ask gets true and waits; only the second
      // request goes on to the reset below.
      room->seats[seat].retry = 1;
      if (!hasPeer || room->seats[peer].retry != 1) return answer(true);
      // Both asked for a rematch: each hears the other's answer and the game starts over.
      for (int32_t s = 0; s < Define::MemberMax; ++s) {
        // Clearing both flags means that each player must send Ready again before the rematch
        // starts, and -1 stands for no answer yet.
        room->seats[s].ready = false;
        room->seats[s].retry = -1;
      }
      room->phase = Phase::Matched;
      // Each game swaps its own player's colour when asking for the rematch.
      room->turn.whiteSeat = 1 - room->turn.whiteSeat;
      // Seat 0 is sent a command that names seat 1, and seat 1 one that names seat 0, both
      // carrying the answer 1.
      for (int32_t s = 0; s < Define::MemberMax; ++s)
        PushCommand(*room, s, Chess::Command(1 - s, 0, std::vector<int32_t>{1}, Chess::CommandType::Retry), out);
      return answer(true);
    }
    default:
      return answer(false);
  }
}

void HubRooms::Dispatch(SessionId id, std::optional<int32_t> messageId, int32_t methodId, const msgpack::object& args,
                        Outbox& out) {
  int32_t mid = messageId.value_or(0);
  // Remembers where this call's frames begin. If a call pushes two frames, the reply is inserted
  // at this index and ends up ahead of both, while frames from before the call keep their place.
  size_t mark = out.frames.size();
  std::string reply;
  try {
    // Turns the raw arguments into the call's tuple and checks its texts before the call runs, so
    // a badly shaped request changes no room.
    auto read = [&](auto tag) {
      using Args = typename decltype(tag)::type;
      Args value = HubArgumentFormatter<Args>::Deserialize(args);
      CheckTexts(value);
      return value;
    };
    if (methodId == MethodId::Join) {
      reply = Join(id, mid, read(std::type_identity<JoinArgs>{}), out);
    } else if (methodId == MethodId::FriendCreateOrJoin) {
      reply = FriendCreateOrJoin(id, mid, read(std::type_identity<FriendCreateOrJoinArgs>{}), out);
    } else if (methodId == MethodId::Leave) {
      reply = Leave(id, mid, read(std::type_identity<LeaveArgs>{}), out);
    } else if (methodId == MethodId::Ready) {
      reply = Ready(id, mid, read(std::type_identity<ReadyArgs>{}), out);
    } else if (methodId == MethodId::CheckAlive) {
      reply = CheckAlive(id, mid, read(std::type_identity<CheckAliveArgs>{}));
    } else if (methodId == MethodId::Act) {
      reply = Act(id, mid, read(std::type_identity<ActArgs>{}), out);
    } else {
      // Caught just below like any other refusal, so an unknown method gets an error frame and the
      // stream stays usable.
      throw CallError{HubStatus::Unimplemented, "unknown method",
                      "The hub has no method " + std::to_string(methodId)};
    }
  } catch (const CallError& e) {
    // CallError does not derive from std::exception, so it needs its own handler; this one keeps
    // the status and texts chosen by the call.
    reply = HubFrame::Error(mid, e.status, e.detail, e.message);
  } catch (const std::exception&) {
    // Takes in every standard exception, including a failed at() inside a call, and not only those
    // from reading the arguments.
    reply = HubFrame::Error(mid, HubStatus::InvalidArgument, "bad arguments",
                            "The arguments do not have the call's shape");
  }
  // A one-way request is answered with nothing, not even an error.
  if (!messageId) return;
  // The caller hears its reply before anything the call pushes.
  out.frames.insert(out.frames.begin() + static_cast<std::ptrdiff_t>(mark), {id, std::move(reply)});
}

Outbox HubRooms::Received(SessionId id, std::string_view bytes) {
  Outbox out;
  // Held until the return, so frames are handled one at a time across all sessions. The frames to
  // send are returned to the caller, not sent under the lock.
  std::lock_guard lock(mutex_);
  // A stream that is already gone gets an empty outbox. This test is also what lets Caller use
  // at() on the session id.
  if (!sessions_.count(id)) return out;
  std::optional<int32_t> messageId;
  int32_t methodId = 0;
  const msgpack::object* args = nullptr;
  // Declared outside the try because args points into it: the frame has to live until Dispatch has
  // finished.
  HubFrame::Frame frame;
  try {
    frame = HubFrame::Read(bytes);
    // Three elements are a request with a message id, two a one-way request without one.
    if (frame.Size() == 3) {
      // Stored before the rest is read, so that a frame with id 7 and an unreadable method id
      // still gets its error under 7.
      messageId = frame.At(0).as<int32_t>();
      methodId = frame.At(1).as<int32_t>();
      args = &frame.At(2);
    } else if (frame.Size() == 2) {
      methodId = frame.At(0).as<int32_t>();
      args = &frame.At(1);
    } else {
      throw std::invalid_argument("frame length");
    }
  } catch (const std::exception&) {
    // Without a readable message id the error goes out under 0, which no call waits on; the
    // stream stays open for the frames that follow.
    out.Send(id, HubFrame::Error(messageId.value_or(0), HubStatus::InvalidArgument, "malformed frame",
                                 "The frame is not a hub request"));
    return out;
  }
  Dispatch(id, messageId, methodId, *args, out);
  return out;
}

}  // namespace hub
