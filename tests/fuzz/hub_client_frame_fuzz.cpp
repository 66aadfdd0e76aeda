// Frames from a hub into the game's hub client, over a real stream on loopback. The first byte
// picks the call the client makes on a new stream (message id 1): Join, FriendCreateOrJoin,
// Leave, Ready, CheckAlive or Act. The rest is the frames the hub answers with, each two length
// bytes (big-endian) and then the frame. A stand-in hub sends them once the request has arrived;
// after the client's second request (a CheckAlive) it sends one well-formed OnJoin push and ends
// the stream.
// The client must read past every frame it cannot use (the last push still reaches the
// receiver); a reply or error frame for message id 1, readable or not, must finish the call by
// the time that push arrives; and once the stream has ended the call is finished, never waiting.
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

// One stream of the stand-in hub: writes the script after the client's first request and the
// last push after its second, then ends.
class ScriptedStream : public grpc::ServerGenericBidiReactor {
 public:
  ScriptedStream() {
    {
      std::lock_guard lock(scriptMutex);
      for (const std::string& frame : script) out_.push_back(SD::BufferOf(frame));
    }
    StartRead(&in_);
  }
  void OnReadDone(bool ok) override {
    bool write = false;
    {
      std::lock_guard lock(mutex_);
      if (!ok || ++reads_ == 2) {
        AddLastPushLocked();
      } else {
        StartRead(&in_);
      }
      write = !writing_ && !out_.empty();
      if (write) writing_ = true;
    }
    if (write) StartWrite(&out_.front());
  }
  void OnWriteDone(bool ok) override {
    bool write = false;
    bool finish = false;
    {
      std::lock_guard lock(mutex_);
      out_.pop_front();
      write = ok && !out_.empty();
      writing_ = write;
      finish = !write && (lastQueued_ || !ok);
    }
    if (write) StartWrite(&out_.front());
    if (finish) Finish(grpc::Status::OK);
  }
  void OnDone() override { delete this; }

 private:
  void AddLastPushLocked() {
    if (lastQueued_) return;
    lastQueued_ = true;
    SD::RoomMember member(std::string("r"), 0, std::string(kLastName), nullptr);
    out_.push_back(SD::BufferOf(
        SD::HubFrame::Push(SD::MethodId::OnJoin, SD::JoinResponse(std::vector<SD::RoomMember>{member}))));
  }

  grpc::ByteBuffer in_;
  std::mutex mutex_;
  std::deque<grpc::ByteBuffer> out_;
  int reads_ = 0;
  bool writing_ = false;
  bool lastQueued_ = false;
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

// Notes whether the call was finished when the last push came.
class LastJoin : public SD::IRoomHubReceiver {
 public:
  explicit LastJoin(std::function<bool()> finished) : finished_(std::move(finished)) {}
  void OnJoin(std::optional<SD::JoinResponse> response) override {
    if (!response || !response->Members() || response->Members()->empty()) return;
    if (response->Members()->back().Name != SD::Text(kLastName)) return;
    std::lock_guard lock(mutex_);
    finishedAtLast_ = finished_ && finished_();
    sawLast_ = true;
  }
  void OnAct(std::optional<SD::ActResponse>) override {}
  void OnCheckAlive() override {}
  bool SawLast() {
    std::lock_guard lock(mutex_);
    return sawLast_;
  }
  bool FinishedAtLast() {
    std::lock_guard lock(mutex_);
    return finishedAtLast_;
  }
  // Set before the second request goes out, so before the last push can come.
  void Watch(std::function<bool()> finished) {
    std::lock_guard lock(mutex_);
    finished_ = std::move(finished);
  }

 private:
  std::mutex mutex_;
  std::function<bool()> finished_;
  bool sawLast_ = false;
  bool finishedAtLast_ = false;
};

// True when some frame of the script is a reply or an error frame for message id 1.
bool AnswersFirstCall(const std::vector<std::string>& frames) {
  for (const std::string& bytes : frames) {
    try {
      SD::HubFrame::Frame frame = SD::HubFrame::Read(bytes);
      if ((frame.Size() == 3 || frame.Size() == 4) && frame.At(0).as<int32_t>() == 1) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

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

  bool answered = false;
  {
    std::lock_guard lock(scriptMutex);
    answered = AnswersFirstCall(script);
  }

  auto receiver = std::make_shared<LastJoin>(nullptr);
  SD::HubConnectOptions options;
  options.log = [](const std::string&) {};
  std::shared_ptr<SD::IRoomHub> client = SD::StreamingHubClient::Connect(hub->channel(), receiver, "", options);
  std::function<bool()> finished = Call(*client, data[0]);
  receiver->Watch(finished);
  client->CheckAlive(std::string("u1"), 0);
  // The stand-in ends every stream, so a client that never sees the end has stopped reading.
  FUZZ_CHECK(client->WaitForDisconnect()->WaitFor(5s));
  FUZZ_CHECK(receiver->SawLast());
  FUZZ_CHECK(!answered || receiver->FinishedAtLast());
  FUZZ_CHECK(finished());
  return 0;
}
