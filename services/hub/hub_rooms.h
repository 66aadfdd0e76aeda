// The hub's whole state: which stream is whom, the rooms with their two seats, the rooms waiting
// for a random opponent and the friend codes. Every entry point takes the state's one lock and
// returns what must be sent, so nothing is written to a stream while the lock is held.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "online/chess_command.h"
#include "online/hub_argument_resolver.h"
#include "online/hub_records.h"
#include "services/hub/hub_log.h"
#include "services/hub/hub_options.h"

namespace hub {

using SessionId = uint64_t;

// A stream the hub ends, with the gRPC status code and message it is ended with.
struct Ending {
  SessionId session;
  int code;
  std::string message;
};

// Frames to send, in order, and streams to end, once the lock is released.
struct Outbox {
  std::vector<std::pair<SessionId, std::string>> frames;
  std::vector<Ending> close;
  void Send(SessionId to, std::string frame) { frames.emplace_back(to, std::move(frame)); }
};

class HubRooms {
 public:
  HubRooms(HubOptions options, HubLog& log);

  void Opened(SessionId session);
  // One frame from a stream: its reply or error frame, and whatever it makes the hub push.
  Outbox Received(SessionId session, std::string_view bytes);
  // The stream has ended: its room hears of it and its waiting room and code are freed.
  Outbox Closed(SessionId session);
  // Pings and deadlines, at the options' clock.
  Outbox Tick();

  // For tests and the log: how many rooms, friend codes and seated members are alive.
  size_t RoomCount() const;
  size_t CodeCount() const;
  size_t MemberCount() const;

 private:
  enum class Phase { Waiting, Matched, Playing, Ended };

  struct Identity {
    std::string generateId;
    int32_t platform = 0;
    bool operator==(const Identity&) const = default;
  };
  // Joins allowed: a burst, then one more each interval.
  struct JoinBucket {
    double tokens = 0;
    Clock::time_point at{};
    bool used = false;
    void Refill(Clock::time_point now, const HubOptions& options);
  };
  struct Session {
    std::optional<Identity> identity;
    JoinBucket joins;
    std::string roomId;
    // The room id the client was told; it stays when the hub moves the member to another room.
    std::string knownRoomId;
    int32_t seat = -1;
    int missedPings = 0;
    Clock::time_point roomlessSince{};
    bool ending = false;
  };
  struct Seat {
    SessionId session = 0;  // 0: empty
    std::string name;
    bool ready = false;
    Clock::time_point readyAt{};
    int retry = -1;  // -1 no answer yet, 0 leave, 1 rematch
  };
  // What the hub keeps of a game to hold the turn: who moves, and where pawns stand, since a
  // pawn that reaches the last rank makes its mover send the Promotion before the turn passes.
  struct Turn {
    int32_t whiteSeat = 0;  // seat 0 plays white; each rematch swaps the colours
    int32_t toMove = 0;
    bool promoting = false;  // the mover's next command must be its Promotion
    uint64_t pawns = 0;      // bit x + 8 * y
    void NewGame();
  };
  struct Room {
    std::string id;
    std::optional<std::string> code;  // friend rooms only
    Phase phase = Phase::Waiting;
    std::array<Seat, 2> seats;
    // A match was made here and its first game has not started: the member whose partner left
    // waits for another one, and its Ready counts.
    bool reopened = false;
    int gamesStarted = 0;
    Turn turn;
    int MemberCount() const { return (seats[0].session ? 1 : 0) + (seats[1].session ? 1 : 0); }
    // The one empty seat of a room with one member, else -1.
    int32_t EmptySeat() const;
    // When the first Ready of a game not yet started runs out: the earliest ready member's
    // client gives up then.
    std::optional<Clock::time_point> ReadyDeadline(Clock::duration wait) const;
  };

  // The calls; each returns the reply's frame or throws CallError.
  std::string Join(SessionId id, int32_t messageId, const ServiceDefinition::JoinArgs& args, Outbox& out);
  std::string FriendCreateOrJoin(SessionId id, int32_t messageId, const ServiceDefinition::FriendCreateOrJoinArgs& args,
                                 Outbox& out);
  std::string Leave(SessionId id, int32_t messageId, const ServiceDefinition::LeaveArgs& args, Outbox& out);
  std::string Ready(SessionId id, int32_t messageId, const ServiceDefinition::ReadyArgs& args, Outbox& out);
  std::string CheckAlive(SessionId id, int32_t messageId, const ServiceDefinition::CheckAliveArgs& args);
  std::string Act(SessionId id, int32_t messageId, const ServiceDefinition::ActArgs& args, Outbox& out);
  void Dispatch(SessionId id, std::optional<int32_t> messageId, int32_t methodId, const msgpack::object& args,
                Outbox& out);

  // The member making a call: binds the stream to its identity on its first join, refuses
  // another identity afterwards.
  Session& Caller(SessionId id, const ServiceDefinition::Text& generateId, int32_t platform, bool joining);
  Room* RoomOf(const Session& session, const ServiceDefinition::Text& roomId);
  // Throws when this stream or this user joins too often; else takes one join of each.
  void TakeJoin(Session& session);
  // A waiting room the joiner may be seated in, oldest first; null when none.
  Room* WaitingRoomFor(const Session& joiner, const std::string& excluded);
  // Whether the room's waiting member still has time for a new opponent to get ready.
  bool Offerable(const Room& room) const;
  // The partner left before the first game started: the member left behind waits for another
  // opponent in the same room, and meets one that waits already if there is one.
  void Reopen(Room& room, Outbox& out);
  void Matched(Room& room, Outbox& out);
  void StartGame(Room& room, Outbox& out);
  Room& NewRoom(std::optional<std::string> code);
  void TakeSeat(Room& room, int32_t seat, SessionId id, const ServiceDefinition::Text& name);
  ServiceDefinition::JoinResult Seated(const Room& room, int32_t seat) const;
  ServiceDefinition::MemberList Members(const Room& room) const;
  ServiceDefinition::RoomMember MemberOf(const Room& room, int32_t seat) const;
  // Takes the session out of its room; the peer left behind is told, an empty room goes.
  void RemoveFromRoom(SessionId id, Outbox& out);
  void PushCommand(const Room& room, int32_t toSeat, Chess::Command command, Outbox& out);
  // Whether a Move or Promotion from this seat is the one the game waits for; if so it is played.
  static bool TakeTurn(Turn& turn, int32_t seat, Chess::CommandType type, const std::vector<int32_t>& data);
  void FreeRoom(const std::string& roomId);
  void Log(const std::string& line) const;

  HubOptions options_;
  HubLog& log_;
  mutable std::mutex mutex_;
  std::unordered_map<SessionId, Session> sessions_;
  std::unordered_map<std::string, Room> rooms_;
  std::deque<std::string> waiting_;  // random rooms with one member, oldest first
  std::map<std::string, std::string> codes_;  // friend code to room id
  std::unordered_map<std::string, JoinBucket> identityJoins_;  // by member id
  Clock::time_point nextPing_{};
};

}  // namespace hub
