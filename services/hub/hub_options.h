// How a hub runs: where it listens, its clock and its timings. Tests give port 0, a fake clock
// and drive the timers themselves with HubServer::Tick.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace hub {

using Clock = std::chrono::steady_clock;

struct HubOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port
  // Every member gets OnCheckAlive this often; the game reports a silent hub after 10 s.
  Clock::duration pingInterval = std::chrono::milliseconds(2500);
  // A member that leaves this many pings unanswered is gone.
  int missedPingLimit = 6;
  // After the first Ready of a game, how long the other member has to send its own.
  Clock::duration readyWait = std::chrono::seconds(10);
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  // Replies and pushes one stream has not taken: past this many bytes the hub reads nothing
  // more from it until it takes them; past twice as many the stream is ended.
  size_t maxUnsentBytes = 256 * 1024;
  // A stream that keeps its replies past the cap this long is ended.
  Clock::duration stalledLimit = std::chrono::seconds(10);
  // A stream ended while a write hangs is cancelled after this long.
  Clock::duration closeGrace = std::chrono::seconds(2);
  // A stream in no room this long is ended: a game joins at once and keeps its stream in a room.
  Clock::duration roomlessLimit = std::chrono::seconds(60);
  // Streams served at once; the next one is refused.
  size_t maxStreams = 10000;
  // Streams one network address may hold at once, so that one client cannot take them all.
  // Generous: players behind one router share its address.
  size_t maxStreamsPerAddress = 256;
  // Runs the timers on a thread of the hub's own; tests switch it off and call Tick.
  bool autoTick = true;
  // Joins one stream, or one user over all its streams, may make: a burst, then one more each
  // interval; past that a join is refused.
  int joinBurst = 3;
  Clock::duration joinInterval = std::chrono::seconds(3);
  // A player whose partner left before the start is offered to a new opponent only while its
  // Ready wait has this long left, time for the newcomer's game to get ready.
  Clock::duration repairMinLeft = std::chrono::seconds(5);
  // Where log lines go; stderr when unset.
  std::function<void(std::string_view)> log;
  // Lines that clients cause: at most this many per interval, the rest only counted.
  int requestLogLines = 20;
  Clock::duration requestLogInterval = std::chrono::seconds(10);
};

}  // namespace hub
