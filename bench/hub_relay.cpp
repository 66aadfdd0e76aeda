// Relay load on chess-hub: an in-process hub on a loopback port and N rooms of two raw hub
// streams each (bare gRPC bidi streams speaking the hub's MessagePack frames, not the game's
// client). Every room joins by random pairing and readies up. Then, for a fixed time each:
//   rally  the two players of every room bounce a Move back and forth as fast as the hub relays
//          it, one move in flight per room: relayed moves per second, and the latency at that load
//   paced  every room makes one move each 500 ms, as a crowd of quick players would: the latency
//          of a hub that is not saturated
// Latency runs from writing the Act to the peer reading its OnAct. Memory is the process's
// resident growth per room from before the streams opened to all rooms playing.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/hub_argument_resolver.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "online/hub_records.h"
#include "online/hub_stream.h"
#include "platform/net/grpc_channel.h"
#include "services/hub/hub_server.h"

namespace {

namespace SD = ServiceDefinition;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kRelayTime = std::chrono::seconds(2);
constexpr auto kPaceTick = std::chrono::milliseconds(5);
constexpr int kPaceSlots = 100;  // one move per room every kPaceSlots ticks
constexpr auto kWaitCap = std::chrono::seconds(20);
// Players share this many connections, as many players behind a few proxies would.
constexpr int kChannels = 64;

// Counts down to zero; Wait returns false when the cap passed first.
class Countdown {
 public:
  explicit Countdown(size_t n) : left_(n) {}
  void Down() {
    std::lock_guard lock(mutex_);
    if (left_ > 0 && --left_ == 0) zero_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return zero_.wait_for(lock, kWaitCap, [this] { return left_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable zero_;
  size_t left_;
};

struct Room;

// One side of a room: a raw stream, its user id and the frames it expects.
class Player {
 public:
  Player(Room& room, int seat, std::string id) : room_(room), seat_(seat), id_(std::move(id)) {}

  void Connect(const std::shared_ptr<grpc::Channel>& channel, Countdown* ended);
  void Join(Countdown* joined) {
    joined_ = joined;
    Write(SD::HubFrame::Request(++messageId_, SD::MethodId::Join, SD::JoinArgs(id_, 0, std::string("bench"), {})));
  }
  void Ready(Countdown* started) {
    started_ = started;
    Write(SD::HubFrame::Request(++messageId_, SD::MethodId::Ready, SD::ReadyArgs(roomId_, id_, 0, true)));
  }
  // Starts the room's rally: the first move of the relay.
  void Serve();
  void WriteMove();
  void Close() {
    if (stream_) stream_->Close(std::chrono::seconds(1));
  }
  const std::string& roomId() const { return roomId_; }

 private:
  void Write(std::string frame) { stream_->Write(std::move(frame)); }
  void OnMessage(const std::string& bytes);
  void OnCommands(const SD::ActResponse& response);

  Room& room_;
  int seat_;
  std::string id_;
  std::string roomId_;
  int32_t messageId_ = 0;
  std::shared_ptr<SD::HubStream> stream_;
  Countdown* joined_ = nullptr;
  Countdown* started_ = nullptr;
};

// The two players and the one move in flight between them.
struct Room {
  Player players[2];
  std::mutex mutex;
  SteadyClock::time_point sentAt;
  bool inFlight = false;
  bool paced = false;  // the move in flight is one of the paced phase
  int nextSeat = 0;  // the hub keeps the turn: whoever received the last move makes the next
  std::vector<double> rallyUs;
  std::vector<double> pacedUs;

  explicit Room(const std::string& name) : players{Player(*this, 0, name + "a"), Player(*this, 1, name + "b")} {}

  // A paced move from the players in turn, unless the last one is still on its way.
  void Pace() {
    int seat = 0;
    {
      std::lock_guard lock(mutex);
      if (inFlight) return;
      inFlight = paced = true;
      sentAt = SteadyClock::now();
      seat = nextSeat;
    }
    players[seat].WriteMove();
  }
  bool InFlight() {
    std::lock_guard lock(mutex);
    return inFlight;
  }
};

struct Load {
  std::atomic<bool> relaying{false};  // the rally is on
  std::atomic<int64_t> relayed{0};
  std::atomic<int64_t> refused{0};
  std::atomic<int64_t> unreadable{0};
};
Load load;

void Player::Connect(const std::shared_ptr<grpc::Channel>& channel, Countdown* ended) {
  SD::HubStream::Handlers handlers;
  handlers.onMessage = [this](std::string bytes) { OnMessage(bytes); };
  handlers.onDone = [ended](const grpc::Status&) { ended->Down(); };
  stream_ = SD::HubStream::Start(channel, SD::kConnectMethod, std::move(handlers));
}

void Player::Serve() {
  {
    std::lock_guard lock(room_.mutex);
    room_.sentAt = SteadyClock::now();
    room_.inFlight = true;
    room_.paced = false;
  }
  WriteMove();
}

void Player::WriteMove() {
  Chess::Command move(seat_, 0, std::vector<int32_t>{2950, 4, 1, 4, 3, 0, 0}, Chess::CommandType::Move);
  Write(SD::HubFrame::Request(++messageId_, SD::MethodId::Act, SD::ActArgs(roomId_, id_, 0, std::move(move))));
}

void Player::OnMessage(const std::string& bytes) {
  try {
    SD::HubFrame::Frame frame = SD::HubFrame::Read(bytes);
    switch (SD::HubFrame::KindOf(frame)) {
      case SD::HubFrame::Kind::Reply: {
        int32_t method = frame.At(1).as<int32_t>();
        if (method == SD::MethodId::Join) {
          roomId_ = frame.At(2).as<SD::JoinResult>().RoomMember.RoomId.value_or("");
          joined_->Down();
        } else if (method == SD::MethodId::Act && !frame.At(2).as<bool>()) {
          ++load.refused;
        }
        return;
      }
      case SD::HubFrame::Kind::Push:
        if (frame.At(0).as<int32_t>() == SD::MethodId::OnAct)
          if (auto response = frame.At(1).as<std::optional<SD::ActResponse>>()) OnCommands(*response);
        return;
      case SD::HubFrame::Kind::Error:
        ++load.refused;
        return;
    }
  } catch (const std::exception&) {
    ++load.unreadable;
  }
}

void Player::OnCommands(const SD::ActResponse& response) {
  if (!response.CommandList()) return;
  for (const auto& command : *response.CommandList()) {
    if (!command) continue;
    if (command->type == Chess::CommandType::GameStart) {
      started_->Down();
    } else if (command->type == Chess::CommandType::Move) {
      bool again = false;
      {
        // The room stays in flight from one move to the next, so the end of the run sees it
        // idle only once its last move has landed.
        std::lock_guard lock(room_.mutex);
        const auto now = SteadyClock::now();
        const double us = std::chrono::duration<double, std::micro>(now - room_.sentAt).count();
        room_.nextSeat = seat_;
        if (room_.paced) {
          room_.pacedUs.push_back(us);
        } else {
          room_.rallyUs.push_back(us);
          ++load.relayed;
          again = load.relaying;
        }
        if (again)
          room_.sentAt = now;
        else
          room_.inFlight = false;
      }
      if (again) WriteMove();
    }
  }
}

double ResidentKb() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

// Waits until no room has a move on its way.
void Drain(const std::vector<std::unique_ptr<Room>>& all) {
  const auto by = SteadyClock::now() + kWaitCap;
  for (auto& room : all)
    while (room->InFlight() && SteadyClock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BM_HubRelay(benchmark::State& state) {
  const size_t rooms = static_cast<size_t>(state.range(0));
  net::KeepGrpcInitialized();
  hub::HubOptions options;
  options.log = [](std::string_view) {};
  // No pings or Ready deadline during the run: the load is the relay alone.
  options.pingInterval = std::chrono::hours(1);
  options.readyWait = std::chrono::hours(1);
  hub::HubServer server(options);
  const int port = server.Start();

  for (auto _ : state) {
    load.relayed = load.refused = load.unreadable = 0;
    std::vector<std::shared_ptr<grpc::Channel>> channels;
    for (int i = 0; i < kChannels; ++i) {
      grpc::ChannelArguments args;
      // Each channel its own connection instead of one shared by all.
      args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
      channels.push_back(
          grpc::CreateCustomChannel(net::GrpcTarget("127.0.0.1", port), grpc::InsecureChannelCredentials(), args));
    }
    malloc_trim(0);
    const double rssBefore = ResidentKb();

    Countdown ended(2 * rooms);
    std::vector<std::unique_ptr<Room>> all;
    for (size_t r = 0; r < rooms; ++r) {
      all.push_back(std::make_unique<Room>("bench" + std::to_string(r)));
      for (size_t seat = 0; seat < 2; ++seat)
        all.back()->players[seat].Connect(channels[(2 * r + seat) % kChannels], &ended);
    }
    // Pairing is first come: the second join of each room meets the first.
    bool ok = true;
    for (auto& room : all) {
      for (Player& p : room->players) {
        Countdown joined(1);
        p.Join(&joined);
        ok = ok && joined.Wait();
      }
      ok = ok && room->players[0].roomId() == room->players[1].roomId() && !room->players[0].roomId().empty();
    }
    Countdown started(2 * rooms);
    for (auto& room : all)
      for (Player& p : room->players) p.Ready(&started);
    ok = ok && started.Wait();
    const double rssPlaying = ResidentKb();
    if (!ok) state.SkipWithError("rooms did not pair or start");

    load.relaying = ok;
    const auto begin = SteadyClock::now();
    const int64_t relayedBefore = load.relayed;
    if (ok) {
      for (auto& room : all) room->players[0].Serve();
      std::this_thread::sleep_for(kRelayTime);
    }
    load.relaying = false;
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - begin).count();
    const int64_t relayed = load.relayed - relayedBefore;
    Drain(all);

    if (ok) {
      const auto start = SteadyClock::now();
      for (int tick = 0; start + tick * kPaceTick < start + kRelayTime; ++tick) {
        std::this_thread::sleep_until(start + tick * kPaceTick);
        for (size_t r = static_cast<size_t>(tick % kPaceSlots); r < rooms; r += kPaceSlots) all[r]->Pace();
      }
    }
    Drain(all);

    auto sorted = [&](std::vector<double> Room::*field) {
      std::vector<double> merged;
      for (auto& room : all) merged.insert(merged.end(), ((*room).*field).begin(), ((*room).*field).end());
      std::sort(merged.begin(), merged.end());
      return merged;
    };
    std::vector<double> rally = sorted(&Room::rallyUs);
    std::vector<double> paced = sorted(&Room::pacedUs);
    state.counters["moves/s"] = static_cast<double>(relayed) / seconds;
    state.counters["p50_us"] = Percentile(rally, 0.5);
    state.counters["p99_us"] = Percentile(rally, 0.99);
    state.counters["paced_p50_us"] = Percentile(paced, 0.5);
    state.counters["paced_p99_us"] = Percentile(paced, 0.99);
    state.counters["rss_kb_per_room"] = (rssPlaying - rssBefore) / static_cast<double>(rooms);
    state.counters["refused"] = static_cast<double>(load.refused);
    state.counters["unreadable"] = static_cast<double>(load.unreadable);

    // The streams call back into their players until they are done.
    for (auto& room : all)
      for (Player& p : room->players) p.Close();
    (void)ended.Wait();
  }
  server.Stop();
}

BENCHMARK(BM_HubRelay)->Arg(100)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
