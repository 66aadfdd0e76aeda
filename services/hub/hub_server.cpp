#include "services/hub/hub_server.h"

#include <cstdio>
#include <stdexcept>

#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "online/log_text.h"
#include "platform/net/grpc_channel.h"
#include "services/hub/hub_session.h"

namespace hub {

namespace {

// Any other method is refused at once.
class Unimplemented : public grpc::ServerGenericBidiReactor {
 public:
  Unimplemented() { Finish(grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "only /IRoomHub/Connect is served")); }
  // gRPC calls OnDone last, so the reactor can free itself here.
  void OnDone() override { delete this; }
};

// gRPC's own ceiling on one message; frames above the hub's smaller limit are answered with an
// error frame, larger ones end the stream inside gRPC.
constexpr int kMaxMessageBytes = 1 << 20;
constexpr int kStreamWindowBytes = 64 * 1024;

}  // namespace

class HubServer::Service : public grpc::CallbackGenericService {
 public:
  // Published with release: gRPC runs CreateReactor on its own threads, whose hand-over from
  // the starting thread is its own.
  explicit Service(HubServer* server) { server_.store(server, std::memory_order_release); }
  grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override {
    if (context->method() != ServiceDefinition::kConnectMethod) return new Unimplemented();
    HubServer* server = server_.load(std::memory_order_acquire);
    server->SessionStarted();
    auto session = std::make_shared<HubSession>(server, context);
    session->Begin();
    return session.get();
  }

 private:
  std::atomic<HubServer*> server_;
};

HubServer::HubServer(HubOptions options) : options_(std::move(options)), rooms_(options_, log_) {}

HubServer::~HubServer() { Stop(); }

int HubServer::Start() {
  net::KeepGrpcInitialized();
  {
    // The streams' threads take this lock first: what was set up here is theirs to read.
    std::lock_guard lock(sessionsMutex_);
    nextSession_ = 0;
  }
  service_ = std::make_unique<Service>(this);
  grpc::ServerBuilder builder;
  builder.AddListeningPort(net::GrpcTarget(options_.host, options_.port), grpc::InsecureServerCredentials(), &port_);
  builder.RegisterCallbackGenericService(service_.get());
  builder.SetMaxReceiveMessageSize(kMaxMessageBytes);
  // A second hub on a port already in use must fail, not quietly share the players with it.
  builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
  // A client that vanishes without closing its connection is found by HTTP/2 pings too.
  builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIME_MS, 20000);
  builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, 10000);
  // Each stream may have this much of its frames waiting unread in the transport, where a
  // stream the hub has stopped reading leaves them; the game's frames are small, so the window
  // need not grow with the link's bandwidth.
  builder.AddChannelArgument(GRPC_ARG_HTTP2_BDP_PROBE, 0);
  builder.AddChannelArgument(GRPC_ARG_HTTP2_STREAM_LOOKAHEAD_BYTES, kStreamWindowBytes);
  server_ = builder.BuildAndStart();
  if (!server_ || port_ == 0) throw std::runtime_error("cannot listen on " + options_.host + ":" +
                                                       std::to_string(options_.port));
  if (options_.autoTick) {
    ticker_ = std::thread([this] {
      std::unique_lock lock(tickMutex_);
      while (!tickWake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; })) {
        lock.unlock();
        Tick();
        lock.lock();
      }
    });
  }
  return port_;
}

void HubServer::Stop() {
  {
    std::lock_guard lock(tickMutex_);
    stopping_ = true;
  }
  tickWake_.notify_all();
  if (ticker_.joinable()) ticker_.join();
  if (server_) {
    server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(1));
    {
      std::unique_lock lock(sessionsMutex_);
      sessionsDone_.wait(lock, [this] { return liveSessions_ == 0; });
    }
    server_->Wait();
    server_.reset();
  }
}

void HubServer::Tick() {
  {
    std::lock_guard order(orderMutex_);
    Deliver(rooms_.Tick());
  }
  const Clock::time_point now = options_.now();
  for (const auto& session : Sessions()) session->Check(now);
  log_.Flush();
}

std::vector<std::shared_ptr<HubSession>> HubServer::Sessions() const {
  std::lock_guard lock(sessionsMutex_);
  std::vector<std::shared_ptr<HubSession>> all;
  all.reserve(sessions_.size());
  for (const auto& [id, session] : sessions_) all.push_back(session);
  return all;
}

size_t HubServer::SessionCount() const {
  std::lock_guard lock(sessionsMutex_);
  return sessions_.size();
}

size_t HubServer::UnsentBytes() const {
  size_t bytes = 0;
  for (const auto& session : Sessions()) bytes += session->UnsentBytes();
  return bytes;
}

size_t HubServer::PausedStreams() const {
  size_t paused = 0;
  for (const auto& session : Sessions()) paused += session->ReadPaused();
  return paused;
}

SessionId HubServer::Register(const std::shared_ptr<HubSession>& session, std::string& refusal) {
  SessionId id = 0;
  {
    std::lock_guard lock(sessionsMutex_);
    size_t& fromAddress = streamsPerAddress_[session->Address()];
    if (sessions_.size() >= options_.maxStreams) {
      refusal = "the hub serves as many streams as it can";
    } else if (fromAddress >= options_.maxStreamsPerAddress) {
      refusal = "too many streams from one address";
    } else {
      id = ++nextSession_;
      sessions_[id] = session;
      ++fromAddress;
    }
    if (fromAddress == 0) streamsPerAddress_.erase(session->Address());
  }
  if (!id) {
    Log("stream refused from " + LogText::Printable(session->Address()) + ": " + refusal);
    return 0;
  }
  rooms_.Opened(id);
  return id;
}

void HubServer::Received(SessionId id, std::string_view bytes) {
  std::lock_guard order(orderMutex_);
  Deliver(rooms_.Received(id, bytes));
}

void HubServer::SessionStarted() {
  std::lock_guard lock(sessionsMutex_);
  ++liveSessions_;
}

// Notified under the lock: once the count reaches zero the server may be destroyed at once.
void HubServer::SessionDone() {
  std::lock_guard lock(sessionsMutex_);
  --liveSessions_;
  sessionsDone_.notify_all();
}

void HubServer::Ended(SessionId id) {
  {
    std::lock_guard lock(sessionsMutex_);
    auto it = sessions_.find(id);
    if (it != sessions_.end()) {
      auto from = streamsPerAddress_.find(it->second->Address());
      if (from != streamsPerAddress_.end() && --from->second == 0) streamsPerAddress_.erase(from);
      sessions_.erase(it);
    }
  }
  std::lock_guard order(orderMutex_);
  Deliver(rooms_.Closed(id));
}

void HubServer::Deliver(Outbox out) {
  auto find = [this](SessionId id) {
    std::lock_guard lock(sessionsMutex_);
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
  };
  for (auto& [id, frame] : out.frames)
    if (auto session = find(id)) session->Send(std::move(frame));
  for (const Ending& end : out.close) {
    if (auto session = find(end.session))
      session->End(grpc::Status(static_cast<grpc::StatusCode>(end.code), end.message));
  }
}

void HubServer::Log(const std::string& line) { log_.Request(line); }

}  // namespace hub
