// Frames from a hub into the game's hub client, over a real stream on loopback. The first byte
// picks the call the client makes on a new stream (message id 1): Join, FriendCreateOrJoin,
// Leave, Ready, CheckAlive or Act. The rest is the frames the hub answers with, each two length
// bytes (big-endian) and then the frame. A stand-in hub sends them once the request has arrived,
// then one well-formed OnJoin push, then ends the stream.
// The client must read past every frame it cannot use (the last push still reaches the
// receiver) and, once the stream has ended, leave its call finished, never waiting.
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/hub_client_initializer.h"
#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "online/hub_stream.h"
#include "platform/net/grpc_channel.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace std::chrono_literals;
namespace SD = ServiceDefinition;

constexpr const char* kLastName = "last push";

// The frames of the input being run; the fuzzer runs one input at a time.
std::mutex scriptMutex;
std::vector<std::string> script;

// One stream of the stand-in hub: waits for the client's request, writes the script, ends.
class ScriptedStream : public grpc::ServerGenericBidiReactor {
 public:
  ScriptedStream() {
    {
      std::lock_guard lock(scriptMutex);
      for (const std::string& frame : script) out_.push_back(SD::BufferOf(frame));
    }
    out_.push_back(SD::BufferOf(SD::HubFrame::Push(
        SD::MethodId::OnJoin,
        SD::JoinResponse(std::vector<SD::RoomMember>{SD::RoomMember(std::string("r"), 0, std::string(kLastName),
                                                                    nullptr)}))));
    StartRead(&in_);
  }
  void OnReadDone(bool ok) override {
    if (!ok) {
      Finish(grpc::Status::OK);
      return;
    }
    StartWrite(&out_.front());
  }
  void OnWriteDone(bool ok) override {
    out_.pop_front();
    if (ok && !out_.empty())
      StartWrite(&out_.front());
    else
      Finish(grpc::Status::OK);
  }
  void OnDone() override { delete this; }

 private:
  grpc::ByteBuffer in_;
  std::deque<grpc::ByteBuffer> out_;
};

class ScriptedHub : public grpc::CallbackGenericService {
 public:
  ScriptedHub() {
    net::KeepGrpcInitialized();
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port_);
    builder.RegisterCallbackGenericService(this);
    server_ = builder.BuildAndStart();
    FUZZ_CHECK(server_ && port_ != 0);
    channel_ = net::CreatePlaintextChannel("127.0.0.1", port_);
  }
  grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext*) override {
    return new ScriptedStream();
  }
  const std::shared_ptr<grpc::Channel>& channel() const { return channel_; }

 private:
  int port_ = 0;
  std::unique_ptr<grpc::Server> server_;
  std::shared_ptr<grpc::Channel> channel_;
};

// Remembers the name in the last OnJoin it got.
class LastJoin : public SD::IRoomHubReceiver {
 public:
  void OnJoin(std::optional<SD::JoinResponse> response) override {
    std::lock_guard lock(mutex_);
    last_.reset();
    if (response && response->Members() && !response->Members()->empty())
      last_ = response->Members()->back().Name;
  }
  void OnAct(std::optional<SD::ActResponse>) override {}
  void OnCheckAlive() override {}
  SD::Text Last() {
    std::lock_guard lock(mutex_);
    return last_.value_or(std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<SD::Text> last_;
};

// Makes the chosen call; true once it is finished.
std::function<bool()> Call(SD::IRoomHub& hub, uint8_t choice) {
  auto done = [](auto call) { return std::function<bool()>([call] { return call->isDone(); }); };
  const std::string room = "r";
  const std::string id = "u1";
  switch (choice % 6) {
    case 0: return done(hub.Join(id, 0, std::string("1.0"), std::string("")));
    case 1: return done(hub.FriendCreateOrJoin(id, 0, std::string("1.0"), std::string(""), false, std::string("ABC")));
    case 2: return done(hub.Leave(room, id, 0));
    case 3: return done(hub.Ready(room, id, 0, true));
    case 4: return done(hub.CheckAlive(id, 0));
    default: {
      Chess::Command move(0, 0, std::vector<int32_t>{3000, 4, 1, 4, 3, 0, 0}, Chess::CommandType::Move);
      return done(hub.Act(room, id, 0, std::move(move)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScriptedHub* hub = [] {
    SD::HubClientInitializer::Register();
    return new ScriptedHub();
  }();
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  {
    std::lock_guard lock(scriptMutex);
    script.clear();
    for (size_t at = 0; at < input.size();) {
      size_t length = 0;
      for (int i = 0; i < 2 && at < input.size(); ++i) length = length * 256 + static_cast<uint8_t>(input[at++]);
      length = std::min(length, input.size() - at);
      script.emplace_back(input.substr(at, length));
      at += length;
    }
  }

  auto receiver = std::make_shared<LastJoin>();
  SD::HubConnectOptions options;
  options.log = [](const std::string&) {};
  std::shared_ptr<SD::IRoomHub> client =
      SD::StreamingHubClient::Connect(hub->channel(), receiver, "", options);
  std::function<bool()> finished = Call(*client, data[0]);
  // The stand-in ends every stream, so a client that never sees the end has stopped reading.
  FUZZ_CHECK(client->WaitForDisconnect()->WaitFor(5s));
  FUZZ_CHECK(finished());
  FUZZ_CHECK(receiver->Last() == SD::Text(kLastName));
  return 0;
}
