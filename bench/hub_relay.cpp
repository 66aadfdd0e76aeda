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
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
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
#include "tests/hub/unread_stream.h"

extern char** environ;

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
        // A hub with its pings on drops a member that does not answer them.
        if (frame.At(0).as<int32_t>() == SD::MethodId::OnCheckAlive)
          Write(SD::HubFrame::Request(++messageId_, SD::MethodId::CheckAlive, SD::CheckAliveArgs(id_, 0)));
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

double ResidentKb(const std::string& process = "self") {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen(("/proc/" + process + "/statm").c_str(), "r")) {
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

std::vector<std::shared_ptr<grpc::Channel>> OpenChannels(int port) {
  std::vector<std::shared_ptr<grpc::Channel>> channels;
  for (int i = 0; i < kChannels; ++i) {
    grpc::ChannelArguments args;
    // Each channel its own connection instead of one shared by all.
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    channels.push_back(
        grpc::CreateCustomChannel(net::GrpcTarget("127.0.0.1", port), grpc::InsecureChannelCredentials(), args));
  }
  return channels;
}

// N rooms paired by Join and started by both Readys; false when they did not get there.
bool OpenRooms(size_t rooms, const std::vector<std::shared_ptr<grpc::Channel>>& channels,
               std::vector<std::unique_ptr<Room>>& all, Countdown& ended) {
  for (size_t r = 0; r < rooms; ++r) {
    all.push_back(std::make_unique<Room>("bench" + std::to_string(r)));
    for (size_t seat = 0; seat < 2; ++seat) all.back()->players[seat].Connect(channels[(2 * r + seat) % kChannels], &ended);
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
  Countdown started(2 * all.size());
  for (auto& room : all)
    for (Player& p : room->players) p.Ready(&started);
  return ok && started.Wait();
}

// Every room makes one move each kPaceSlots ticks, for the given time.
void PacedPhase(const std::vector<std::unique_ptr<Room>>& all, SteadyClock::duration length) {
  const auto start = SteadyClock::now();
  for (int tick = 0; start + tick * kPaceTick < start + length; ++tick) {
    std::this_thread::sleep_until(start + tick * kPaceTick);
    for (size_t r = static_cast<size_t>(tick % kPaceSlots); r < all.size(); r += kPaceSlots) all[r]->Pace();
  }
  Drain(all);
}

// The paced latencies of every room so far, sorted; the rooms' lists are emptied.
std::vector<double> TakePaced(const std::vector<std::unique_ptr<Room>>& all) {
  std::vector<double> merged;
  for (auto& room : all) {
    std::lock_guard lock(room->mutex);
    merged.insert(merged.end(), room->pacedUs.begin(), room->pacedUs.end());
    room->pacedUs.clear();
  }
  std::sort(merged.begin(), merged.end());
  return merged;
}

void BM_HubRelay(benchmark::State& state) {
  const size_t rooms = static_cast<size_t>(state.range(0));
  net::KeepGrpcInitialized();
  hub::HubOptions options;
  options.log = [](std::string_view) {};
  // No pings or Ready deadline during the run: the load is the relay alone.
  options.pingInterval = std::chrono::hours(1);
  options.readyWait = std::chrono::hours(1);
  // Every room's streams come from this machine's one address.
  options.maxStreamsPerAddress = options.maxStreams;
  hub::HubServer server(options);
  const int port = server.Start();

  for (auto _ : state) {
    load.relayed = load.refused = load.unreadable = 0;
    std::vector<std::shared_ptr<grpc::Channel>> channels = OpenChannels(port);
    malloc_trim(0);
    const double rssBefore = ResidentKb();

    Countdown ended(2 * rooms);
    std::vector<std::unique_ptr<Room>> all;
    const bool ok = OpenRooms(rooms, channels, all, ended);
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

    if (ok) PacedPhase(all, kRelayTime);

    auto sorted = [&](std::vector<double> Room::*field) {
      std::vector<double> merged;
      for (auto& room : all) merged.insert(merged.end(), ((*room).*field).begin(), ((*room).*field).end());
      std::sort(merged.begin(), merged.end());
      return merged;
    };
    std::vector<double> rally = sorted(&Room::rallyUs);
    std::vector<double> paced = TakePaced(all);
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

// One stream floods the hub with CheckAlive frames and never reads a reply, while 100 rooms play
// paced moves: the hub's resident growth, whether and when it ends the stream, and the rooms'
// latency before and during the flood.
#ifdef CHESS_HUB_EXE
// The shipped chess-hub as a child process, so its resident memory is its own.
class HubProcess {
 public:
  HubProcess() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The honest rooms and the flood all come from loopback: one address holds them all.
    std::string exe = CHESS_HUB_EXE, flag = "--port", zero = "0", perAddress = "--max-streams-per-address",
                all = "10000";
    char* argv[] = {exe.data(), flag.data(), zero.data(), perAddress.data(), all.data(), nullptr};
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      close(fds[0]);
      return;
    }
    // The listening line gives the port; the rest of its log is read and dropped.
    err_ = fdopen(fds[0], "r");
    char line[512];
    while (port_ == 0 && std::fgets(line, sizeof line, err_)) {
      std::string text = line;
      if (text.find("listening on") != std::string::npos) port_ = std::atoi(text.substr(text.rfind(':') + 1).c_str());
    }
    drain_ = std::thread([this] {
      char rest[512];
      while (std::fgets(rest, sizeof rest, err_)) {
      }
    });
  }
  ~HubProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (drain_.joinable()) drain_.join();
    if (err_) std::fclose(err_);
  }
  int port() const { return port_; }
  std::string pid() const { return std::to_string(pid_); }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
  FILE* err_ = nullptr;
  std::thread drain_;
};

void BM_HubFlood(benchmark::State& state) {
  constexpr size_t kRooms = 100;
  constexpr int64_t kFloodFrames = 1000000;
  net::KeepGrpcInitialized();
  HubProcess hub;
  if (hub.port() == 0) {
    state.SkipWithError("chess-hub did not start");
    return;
  }
  const int port = hub.port();

  for (auto _ : state) {
    std::vector<std::shared_ptr<grpc::Channel>> channels = OpenChannels(port);
    Countdown ended(2 * kRooms);
    std::vector<std::unique_ptr<Room>> all;
    if (!OpenRooms(kRooms, channels, all, ended)) state.SkipWithError("rooms did not pair or start");
    PacedPhase(all, kRelayTime);
    std::vector<double> quiet = TakePaced(all);

    const double rssBefore = ResidentKb(hub.pid());
    double rssPeak = rssBefore;
    const auto floodStart = SteadyClock::now();
    grpc::ChannelArguments args;
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    auto floodChannel =
        grpc::CreateCustomChannel(net::GrpcTarget("127.0.0.1", port), grpc::InsecureChannelCredentials(), args);
    auto flood = std::make_unique<hub_test::UnreadStream>(
        floodChannel,
        [](int64_t i) {
          return SD::HubFrame::Request(static_cast<int32_t>(i + 1), SD::MethodId::CheckAlive,
                                       SD::CheckAliveArgs(std::string("flooder"), 0));
        },
        kFloodFrames);
    // Rooms keep playing until the hub has ended the flood (the stall limit is 10 s).
    bool endedByHub = false;
    double endSeconds = 0;
    while (SteadyClock::now() - floodStart < std::chrono::seconds(40)) {
      PacedPhase(all, std::chrono::milliseconds(500));
      rssPeak = std::max(rssPeak, ResidentKb(hub.pid()));
      // The hub cancels the call, which fails the write the flood had waiting.
      if (flood->WriteFailed()) {
        endedByHub = true;
        endSeconds = std::chrono::duration<double>(SteadyClock::now() - floodStart).count();
        break;
      }
    }
    std::vector<double> during = TakePaced(all);
    PacedPhase(all, kRelayTime);
    std::vector<double> after = TakePaced(all);
    const double rssAfter = ResidentKb(hub.pid());
    state.counters["flood_frames_taken"] = static_cast<double>(flood->Written());
    state.counters["ended_by_hub"] = endedByHub ? 1 : 0;
    state.counters["ended_after_s"] = endSeconds;
    state.counters["rss_growth_mb"] = (rssPeak - rssBefore) / 1024.0;
    state.counters["rss_after_mb"] = (rssAfter - rssBefore) / 1024.0;
    state.counters["after_p50_us"] = Percentile(after, 0.5);
    state.counters["quiet_p50_us"] = Percentile(quiet, 0.5);
    state.counters["quiet_p99_us"] = Percentile(quiet, 0.99);
    state.counters["flood_p50_us"] = Percentile(during, 0.5);
    state.counters["flood_p99_us"] = Percentile(during, 0.99);
    state.counters["refused"] = static_cast<double>(load.refused);
    flood.reset();
    for (auto& room : all)
      for (Player& p : room->players) p.Close();
    (void)ended.Wait();
  }
}

BENCHMARK(BM_HubFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
