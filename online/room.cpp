/*
 * Opens and releases the plaintext gRPC channel to the hub and makes the hub client that streams
 * over it. SetUp queues the start of the reachability watch on objectSubject, then awaits Connect,
 * which first releases a channel still held and waits a bounded time for the new one to settle. A
 * channel must be held before Create, because ConnectAction throws without one. ShutdownSelf takes
 * things down in order: keep-alive time, the watch if asked, the client, then the channel. Log
 * lines pass through a locked queue that Update empties.
 */
#include "online/room.h"

#include <deque>
#include <mutex>
#include <random>
#include <stdexcept>
#include <utility>

#include "online/hub_client_initializer.h"
#include "online/log_text.h"
#include "online/network_manager_custom.h"
#include "online/online_game_parameter.h"
#include "online/room_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/net/grpc_channel.h"
#include "platform/rx/frame_sources.h"
#include "servicekit/url.h"
#include "servicekit/user.h"

using ServiceDefinition::HubClientInitializer;
using ServiceDefinition::HubConnectOptions;
using ServiceDefinition::StreamingHubClient;

namespace {

Room* g_instance = nullptr;

// Until the start-up manager owns the queue, the Room empties it once per frame.
struct LogQueue {
  std::mutex mutex;
  std::deque<std::string> lines;
};
// A function-local static is built on first use under the language's own lock, so Log works from
// whichever thread calls first.
LogQueue& Queue() {
  static LogQueue queue;
  return queue;
}

double Now() { return engine::Engine::Current().clock().Now(); }

// The generator is shared and not thread-safe, hence the lock. Digit 12 comes from bits 12 to 15
// of high, which the mask fixes to 4; digit 16 is the top of low and comes out as 8, 9, a or b.
// Dashes before digits 8, 12, 16 and 20 give the 8-4-4-4-12 form.
std::string NewGuid() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  uint64_t high = random(), low = random();
  high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;    // variant 1
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 32; ++i) {
    uint64_t word = i < 16 ? high : low;
    int shift = 60 - 4 * (i % 16);
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += digits[(word >> shift) & 0xf];
  }
  return text;
}

std::string ErrorText(const ServiceDefinition::HubError& error) {
  std::string text = error.message.empty() ? error.detail : error.message;
  return "status " + std::to_string(error.statusCode) + ": " + LogText::Printable(text);
}

}  // namespace

Room* Room::Instance() {
  if (!g_instance && !IsQuit) {
    auto* go = engine::GameObject::Create("Room");
    // g_instance is assigned only once AddComponent has returned, so code run inside that call
    // must not use Instance(): it would make a second Room.
    g_instance = go->AddComponent<Room>();
    engine::DontDestroyOnLoad(go);
  }
  return g_instance;
}

bool Room::SetIsFriend(std::optional<bool> value) {
  // The choice is stored even when the result is false; Connect reads it later to find its host.
  isFriend = value;
  return !GetHost(value).empty();
}

std::string Room::GetHost(std::optional<bool> isFriend) {
  const std::optional<OnlineJson>& data = NetworkManagerCustom::OnlineJsonData;
  if (!data || !isFriend) return "";
  int32_t n = *isFriend ? data->friendServerNo : data->serverNo;
  // A server number of 0 or below gives an empty host, on which Connect stops before opening a
  // channel.
  return n > 0 ? Tarvo::Url::Hub(n) : "";
}

// Works only while a shared pointer owns the Room. Coroutines keep the result in a local so that
// the object outlives their awaits.
std::shared_ptr<Room> Room::Self() { return std::dynamic_pointer_cast<Room>(shared_from_this()); }

void Room::Awake() {
  // Subscribed at once rather than at Start, so an action sent in the frame the Room is made
  // is not lost.
  objectSubject.ObserveOnMainThread()
      .Subscribe([](const std::function<void()>& action) {
        if (action) action();
      })
      .AddTo(this);
}

void Room::Start() {
  ver = engine::Application::version();
  rx::Interval(1.0).Subscribe([this](long long) { CheckAliveTick(); }).AddTo(this);
}

void Room::Update() {
  std::deque<std::string> lines;
  {
    std::lock_guard lock(Queue().mutex);
    // Swapping keeps the lock short and writes the lines outside it, so a Log call made during the
    // writing cannot deadlock on the mutex.
    lines.swap(Queue().lines);
  }
  for (auto& line : lines) engine::Log::Info(line);
}

void Room::OnDestroy() {
  // Raised before the teardown so that Instance() cannot make a new Room meanwhile.
  IsQuit = true;
  ShutdownSelf(true).Forget();
  if (g_instance == this) g_instance = nullptr;
}

void Room::OnApplicationQuit() {
  Log("OnApplicationQuit");
  IsQuit = true;
  ShutdownSelf(true).Forget();
}

void Room::Log(const std::string& message) {
  std::lock_guard lock(Queue().mutex);
  Queue().lines.push_back(message);
}

// --- connection life cycle ---

engine::Task<> Room::SetUp() {
  auto self = Self();
  // Lowers a flag left by an earlier Room's destruction, so Instance() may create again.
  IsQuit = false;
  std::weak_ptr<Room> weak = self;
  // The action holds the Room weakly, since a strong pointer queued in the Room's own subject
  // could keep it alive. Connect below does not depend on the action having run.
  objectSubject.OnNext([weak] {
    auto room = weak.lock();
    if (!room) return;
    // Ends the previous watch first, so a repeated SetUp does not leave two reporting the same
    // change.
    room->RefreshSubject();
    if (Room* current = Instance()) current->SetLastCheckAliveDate(std::nullopt);
    // Recorded before subscribing, so that a first value equal to the current state is ignored by
    // OnNetworkChanged.
    room->lastNetwork = engine::Application::internetReachability();
    room->disposer_ObserveEvery =
        rx::ObserveEveryValueChanged([] { return engine::Application::internetReachability(); })
            .Subscribe([weak](const engine::NetworkReachability& now) {
              if (auto r = weak.lock()) r->OnNetworkChanged(now);
            });
    room->disposer_ObserveEvery.AddTo(room.get());
  });
  co_await Connect();
}

void Room::OnNetworkChanged(engine::NetworkReachability now) {
  if (now == lastNetwork) return;
  // Only leaving a working network is reported: Wi-Fi to NotReachable publishes NetworkChange,
  // while NotReachable to Wi-Fi is merely recorded.
  if (lastNetwork != engine::NetworkReachability::NotReachable) {
    try {
      disconnectedSubject.OnNext(DisconnectType::NetworkChange);
    } catch (const std::exception& e) {
      Log(LogText::Printable(e.what()));
      return;
    }
  }
  lastNetwork = now;
}

engine::Task<> Room::Connect() {
  auto self = Self();
  // Passing false keeps the reachability watch running; the old client and the keep-alive time
  // still go.
  if (channel) co_await ShutdownSelf(false);
  std::string host = GetHost(isFriend);
  if (host.empty()) {
    Log("string.IsNullOrEmpty(hostUrl)");
    co_return;
  }
  RoomText::HostPort target = RoomText::SplitHostPort(host, Port);
  auto opened = net::CreatePlaintextChannel(target.host, target.port);
  hostUrl = host;
  channel = opened;
  Log(net::GrpcTarget(target.host, target.port));
  Log(net::ConnectivityStateName(opened->GetState(false)));

  // The wait ends when the channel is ready, fails to connect, is shut down or released by a
  // newer Connect or Shutdown, or when the deadline passes: a hub that is down or unreachable
  // never holds the match flow for more than a few seconds. The join retries a failed connect.
  const double deadline = Now() + ConnectDeadline;
  auto settled = [this, opened, deadline] {
    // True asks an idle channel to start connecting; gRPC would otherwise leave it idle until the
    // first call.
    grpc_connectivity_state state = opened->GetState(true);
    return state == GRPC_CHANNEL_READY || state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN ||
           channel != opened || Now() >= deadline;
  };
  co_await engine::WaitUntil(settled);
  grpc_connectivity_state state = opened->GetState(false);
  if (channel != opened) {
    // A channel that is held but not ready is kept here; RunJoin checks its state and counts it as
    // a failed attempt.
    Log("Connect: the channel was released while connecting");
  } else if (state != GRPC_CHANNEL_READY) {
    Log(std::string("Connect failed: ") + net::ConnectivityStateName(state));
  }
  Log(channel ? net::ConnectivityStateName(channel->GetState(false)) : "channel == null");
}

std::shared_ptr<Room::User> Room::Create() {
  auto created = std::make_shared<User>();
  created->connectionId = NewGuid();
  created->userName = "";
  created->generateId = Tarvo::User::GenerateId();
  created->platform = 0;
  // Throws when no channel is held, before anything is stored: the caller assigns the returned
  // user itself.
  ConnectAction(*created);
  Log("Create " + created->userName);
  return created;
}

void Room::ConnectAction(User& target) {
  if (!channel) throw std::runtime_error("channel == null");
  HubClientInitializer::Register();
  HubConnectOptions options;
  options.post = engine::MainThread::Post;
  options.log = Room::Log;
  // The Room owns the client through its user, so the client gets only a weak way back; a strong
  // one would form a cycle.
  std::weak_ptr<ServiceDefinition::IRoomHubReceiver> receiver = Self();
  target.client = StreamingHubClient::Connect(channel, receiver, "", options);
  // Weak: the signal keeps its callbacks, and one holding the signal would keep a client that
  // never ends its stream alive for ever.
  auto signal = target.client->WaitForDisconnect();
  std::weak_ptr<ServiceDefinition::HubSignal> ended = signal;
  signal->Then([ended] {
    auto signal = ended.lock();
    if (signal && !signal->Succeeded()) Log("WaitForDisconnect: " + ErrorText(signal->Error()));
  });
}

engine::Task<> Room::ContextDispose(std::shared_ptr<User> target) {
  // Disposed whether or not the channel is still held, so a client is never left streaming.
  if (!target || !target->client) co_return;
  Log("Dispose Context");
  // The client pointer stays set afterwards, so disposal must tolerate repeats: a Connect and the
  // RunJoin after it can both dispose the same client.
  co_await DisposeAsync(*target);
}

std::shared_ptr<ServiceDefinition::HubSignal> Room::DisposeAsync(const User& target) {
  return target.client->DisposeAsync();
}

std::shared_ptr<ServiceDefinition::HubSignal> Room::WaitForDisconnect(const User& target) {
  return target.client->WaitForDisconnect();
}

engine::Task<> Room::Shutdown(bool refreshSubject) {
  if (!engine::MainThread::IsMainThread()) co_await engine::SwitchToMainThread();
  // Reads g_instance instead of calling Instance(), so that a shutdown never creates a Room just
  // to close it.
  Room* room = g_instance;
  if (!room) co_return;
  co_await room->ShutdownSelf(refreshSubject);
}

engine::Task<> Room::ShutdownSelf(bool refreshSubject) {
  auto self = Self();
  // Cleared first, so CheckAliveTick cannot report a delay while the client is being disposed.
  SetLastCheckAliveDate(std::nullopt);
  Log("Shutdown");
  if (refreshSubject) RefreshSubject();
  co_await ContextDispose(user);
  if (OnlineGameParameter::ShutdownType != 0) {
    ChannelShutdown(channel);
    channel.reset();
  } else if (channel) {
    // The member is emptied before the background wind-down begins, so a new Connect can open its
    // own channel, and a Connect still waiting sees that its channel was released.
    std::shared_ptr<grpc::Channel> released = std::move(channel);
    channel.reset();
    ShutdownRequest(std::move(released)).Forget();
  }
}

engine::Task<> Room::ShutdownRequest(std::shared_ptr<grpc::Channel> released) {
  if (!released) co_return;
  auto self = Self();
  // Never asks the channel to connect again: a released channel only winds down.
  int ready = 0;
  // Any state but ready restarts the count. Ready at checks 1 to 5 drops the channel about four
  // seconds in; a channel that never becomes ready goes at check 10, after about nine.
  for (int check = 1;; ++check) {
    grpc_connectivity_state state = released->GetState(false);
    if (state == GRPC_CHANNEL_SHUTDOWN) co_return;
    ready = state == GRPC_CHANNEL_READY ? ready + 1 : 0;
    if (ready >= WindDownReadyChecks || check >= WindDownMaxChecks) break;
    co_await engine::Delay(1.0f, true);
  }
  ChannelShutdown(released);
}

void Room::ChannelShutdown(std::shared_ptr<grpc::Channel>& target) {
  // A channel already shut down leaves the caller's pointer as it is, which is why ShutdownSelf
  // resets its member itself.
  if (!target || target->GetState(false) == GRPC_CHANNEL_SHUTDOWN) return;
  // gRPC closes the channel when its last holder lets go; the hub clients on it hold it only
  // until their streams have ended.
  target.reset();
  if (!IsQuit) Log("ShutdownEnd");
}

// Ends only the reachability watch; the subjects and their subscribers stay. Repeating it is
// harmless, as an empty subscription takes the old one's place.
void Room::RefreshSubject() {
  try {
    disposer_ObserveEvery.Dispose();
    disposer_ObserveEvery = rx::Subscription();
  } catch (const std::exception& e) {
    Log(LogText::Printable(e.what()));
  }
}

// Turns true when RunJoin stores a member with a non-empty RoomId, and false again once RunLeave
// replaces that member.
bool Room::IsConnectEnd() const { return user && user->roomMember.RoomId && !user->roomMember.RoomId->empty(); }

void Room::Quit() { engine::Application::Quit(); }

void Room::SaveDelete() {
  Log("セーブ消しました！");
  engine::Application::Quit();
}

std::optional<double> Room::LastCheckAliveDate() const {
  double seconds = lastCheckAliveDate_.load();
  if (seconds < 0) return std::nullopt;
  return seconds;
}

// Folding "none" into -1 lets one atomic carry both facts, so a reader never sees a flag that
// disagrees with its time.
void Room::SetLastCheckAliveDate(std::optional<double> seconds) { lastCheckAliveDate_.store(seconds ? *seconds : -1); }
