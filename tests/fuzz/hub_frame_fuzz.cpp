// Frames from three client streams into the hub's rooms, with time passing and streams ending in
// between, as the gRPC front hands them over. The input is a run of steps, each led by one byte:
//   0, 1, 2  a frame from stream 0, 1 or 2: two length bytes (big-endian), then the frame
//   3        3 s pass: a round of pings
//   4, 5, 6  stream 0, 1 or 2 ends and a new stream takes its place
//   7        11 s pass: past the deadline of a second Ready
// The hub must answer every frame that is not a one-way request with exactly one reply or error
// frame, before anything else it sends that stream and under the frame's message id; it sends the
// other streams pushes only, every frame readable as the game's client reads them, and only to
// open streams; two streams of one user never share a room; and once every stream has ended no
// room and no friend code is left.
//
// Room ids are random, so a fuzzer could never name one: the string "room" in a frame stands for
// the room its stream last joined.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "online/hub_frames.h"
#include "online/hub_method_ids.h"
#include "services/hub/hub_log.h"
#include "services/hub/hub_rooms.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using ServiceDefinition::HubFrame::Frame;
namespace HubFrame = ServiceDefinition::HubFrame;
namespace MethodId = ServiceDefinition::MethodId;

constexpr std::string_view kRoomStandIn = "\xa4room";
constexpr int kStreams = 3;

std::optional<int32_t> IntAt(const Frame& frame, uint32_t i) {
  try {
    return frame.At(i).as<int32_t>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Frame> ReadFrame(std::string_view bytes) {
  try {
    return HubFrame::Read(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// What the hub owes the sender of one frame.
struct Owed {
  bool oneWay = false;       // a readable one-way request: no reply, no error
  bool errorOnly = false;    // not a request at all: an error frame
  int32_t messageId = 0;
  std::optional<int32_t> methodId;
};

Owed OwedFor(std::string_view bytes) {
  Owed owed;
  std::optional<Frame> frame = ReadFrame(bytes);
  if (frame && frame->Size() == 2 && IntAt(*frame, 0)) {
    owed.oneWay = true;
  } else if (frame && frame->Size() == 3 && IntAt(*frame, 0)) {
    owed.messageId = *IntAt(*frame, 0);
    owed.methodId = IntAt(*frame, 1);
    owed.errorOnly = !owed.methodId;
  } else {
    owed.errorOnly = true;
  }
  return owed;
}

bool IsPush(const Frame& frame) {
  std::optional<int32_t> id = IntAt(frame, 0);
  return frame.Size() == 2 && id &&
         (*id == MethodId::OnJoin || *id == MethodId::OnAct || *id == MethodId::OnCheckAlive);
}

bool IsError(const Frame& frame) {
  return frame.Size() == 4 && IntAt(frame, 0) && IntAt(frame, 1) &&
         frame.At(2).type == msgpack::type::STR && frame.At(3).type == msgpack::type::STR;
}

// The room id in a join reply, to stand in for "room" in the stream's later frames.
std::optional<std::string> JoinedRoom(const Frame& frame) {
  std::optional<int32_t> method = IntAt(frame, 1);
  if (frame.Size() != 3 || !method || (*method != MethodId::Join && *method != MethodId::FriendCreateOrJoin))
    return std::nullopt;
  try {
    const msgpack::object& result = frame.At(2);
    if (result.type != msgpack::type::ARRAY || result.via.array.size == 0) return std::nullopt;
    const msgpack::object& member = result.via.array.ptr[0];
    if (member.type != msgpack::type::ARRAY || member.via.array.size == 0) return std::nullopt;
    return member.via.array.ptr[0].as<std::string>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Packed(const std::string& text) {
  msgpack::sbuffer buffer;
  msgpack::pack(buffer, text);
  return std::string(buffer.data(), buffer.size());
}

std::string WithRoom(std::string_view frame, const std::string& roomId) {
  std::string out;
  const std::string packed = Packed(roomId);
  for (size_t at = 0; at < frame.size();) {
    if (frame.substr(at, kRoomStandIn.size()) == kRoomStandIn) {
      out += packed;
      at += kRoomStandIn.size();
    } else {
      out += frame[at++];
    }
  }
  return out;
}

class Run {
 public:
  Run() : options_(Options()), log_(options_), rooms_(options_, log_) {
    for (auto& slot : slots_) slot = Open();
  }

  void Send(int stream, std::string_view raw) {
    const std::string bytes = WithRoom(raw, roomOf_[stream]);
    const Owed owed = OwedFor(bytes);
    const hub::SessionId sender = slots_[stream];
    hub::Outbox out = rooms_.Received(sender, bytes);
    int answers = 0;
    bool firstToSender = true;
    for (const auto& [to, sent] : out.frames) {
      std::optional<HubFrame::Frame> frame = ReadFrame(sent);
      FUZZ_CHECK(frame);
      FUZZ_CHECK(open_.count(to));
      if (to != sender) {
        FUZZ_CHECK(IsPush(*frame));
        continue;
      }
      if (!IsPush(*frame)) {
        ++answers;
        FUZZ_CHECK(firstToSender);
        FUZZ_CHECK(IntAt(*frame, 0) == owed.messageId);
        if (frame->Size() == 3) {
          FUZZ_CHECK(!owed.errorOnly && IntAt(*frame, 1) == owed.methodId);
          if (auto room = JoinedRoom(*frame)) Joined(stream, bytes, *room);
        } else {
          FUZZ_CHECK(IsError(*frame));
        }
      }
      firstToSender = false;
    }
    FUZZ_CHECK(answers == (owed.oneWay ? 0 : 1));
    Closing(out);
  }

  // A join answered: the stream is now bound to the user it named, and seated in room (none
  // when empty). Rooms are never reused, so an older room of another stream is no false alarm.
  void Joined(int stream, const std::string& request, const std::string& room) {
    if (!userOf_[stream]) {
      const HubFrame::Frame frame = HubFrame::Read(request);
      const auto args = ServiceDefinition::HubArgumentFormatter<ServiceDefinition::JoinArgs>::Deserialize(frame.At(2));
      userOf_[stream] = std::get<0>(args).value_or("") + "_" + std::to_string(std::get<1>(args));
    }
    roomOf_[stream] = room;
    if (room.empty()) return;
    for (int other = 0; other < kStreams; ++other)
      if (other != stream && userOf_[other] == userOf_[stream]) FUZZ_CHECK(roomOf_[other] != room);
  }

  void Pass(std::chrono::seconds by) {
    now_ += by;
    hub::Outbox out = rooms_.Tick();
    for (const auto& [to, sent] : out.frames) {
      std::optional<HubFrame::Frame> frame = ReadFrame(sent);
      FUZZ_CHECK(frame && IsPush(*frame));
      FUZZ_CHECK(open_.count(to));
    }
    Closing(out);
  }

  void End(int stream) {
    hub::Outbox out = rooms_.Closed(slots_[stream]);
    open_.erase(slots_[stream]);
    for (const auto& [to, sent] : out.frames) {
      std::optional<HubFrame::Frame> frame = ReadFrame(sent);
      FUZZ_CHECK(frame && IsPush(*frame));
      FUZZ_CHECK(open_.count(to));
    }
    slots_[stream] = Open();
    roomOf_[stream].clear();
    userOf_[stream].reset();
    Closing(out);
  }

  void EndAll() {
    for (int stream = 0; stream < kStreams; ++stream) {
      rooms_.Closed(slots_[stream]);
      open_.erase(slots_[stream]);
    }
    FUZZ_CHECK(rooms_.RoomCount() == 0);
    FUZZ_CHECK(rooms_.CodeCount() == 0);
  }

 private:
  hub::HubOptions Options() {
    hub::HubOptions options;
    options.autoTick = false;
    options.now = [this] { return now_; };
    options.log = [](std::string_view) {};
    return options;
  }

  hub::SessionId Open() {
    hub::SessionId id = ++lastId_;
    rooms_.Opened(id);
    open_.insert(id);
    return id;
  }

  // Streams the hub gave up on end as the gRPC front ends them.
  void Closing(const hub::Outbox& out) {
    for (const hub::Ending& ending : out.close) {
      const hub::SessionId id = ending.session;
      FUZZ_CHECK(open_.count(id));
      for (int stream = 0; stream < kStreams; ++stream)
        if (slots_[stream] == id) End(stream);
    }
  }

  hub::Clock::time_point now_{std::chrono::hours(1)};
  hub::SessionId lastId_ = 0;
  std::set<hub::SessionId> open_;
  hub::HubOptions options_;
  hub::HubLog log_;
  hub::HubRooms rooms_;
  std::array<hub::SessionId, kStreams> slots_{};
  std::array<std::string, kStreams> roomOf_;
  std::array<std::optional<std::string>, kStreams> userOf_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Run run;
  for (size_t at = 0; at < input.size();) {
    const int op = static_cast<uint8_t>(input[at++]) % 8;
    if (op < kStreams) {
      size_t length = 0;
      for (int i = 0; i < 2 && at < input.size(); ++i) length = length * 256 + static_cast<uint8_t>(input[at++]);
      length = std::min(length, input.size() - at);
      run.Send(op, input.substr(at, length));
      at += length;
    } else if (op == 3) {
      run.Pass(std::chrono::seconds(3));
    } else if (op < 7) {
      run.End(op - 4);
    } else {
      run.Pass(std::chrono::seconds(11));
    }
  }
  run.EndAll();
  return 0;
}
