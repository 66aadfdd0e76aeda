// The frames of the hub stream. Every gRPC message is one MessagePack array:
//   request          [messageId, methodId, arguments]     client to server
//   one-way request  [methodId, arguments]                client to server
//   reply            [messageId, methodId, result]        server to client
//   error            [messageId, statusCode, detail, message]
//   push             [methodId, payload]
// A frame from the server is told apart by its length alone: 4 is an error, 3 a reply, any
// other a push. Frames are read under size limits, so a hostile frame cannot make the reader
// allocate or recurse without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <msgpack.hpp>

#include "online/hub_argument_resolver.h"

namespace ServiceDefinition::HubFrame {

// Nothing the contract carries comes near this; a larger frame is refused unread.
inline constexpr size_t kMaxFrameBytes = 64 * 1024;

template <class Args>
std::string Request(int32_t messageId, int32_t methodId, const Args& args) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(3);
  p.pack_int32(messageId);
  p.pack_int32(methodId);
  HubArgumentFormatter<Args>::Serialize(p, args);
  return std::string(buffer.data(), buffer.size());
}

template <class Args>
std::string OneWayRequest(int32_t methodId, const Args& args) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(2);
  p.pack_int32(methodId);
  HubArgumentFormatter<Args>::Serialize(p, args);
  return std::string(buffer.data(), buffer.size());
}

template <class Result>
std::string Reply(int32_t messageId, int32_t methodId, const Result& result) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(3);
  p.pack_int32(messageId);
  p.pack_int32(methodId);
  p.pack(result);
  return std::string(buffer.data(), buffer.size());
}

std::string Error(int32_t messageId, int32_t statusCode, const std::string& detail, const std::string& message);

// A push with a nil payload (OnCheckAlive).
std::string Push(int32_t methodId);
template <class Payload>
std::string Push(int32_t methodId, const Payload& payload) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(2);
  p.pack_int32(methodId);
  p.pack(payload);
  return std::string(buffer.data(), buffer.size());
}

// One frame's MessagePack array, checked to be an array; throws msgpack errors otherwise.
// The array is read through the handle each time: the handle keeps its object by value, so a
// pointer to it would not survive the frame being moved.
struct Frame {
  msgpack::object_handle handle;

  uint32_t Size() const { return handle.get().via.array.size; }
  const msgpack::object& At(uint32_t i) const { return handle.get().via.array.ptr[i]; }
};
Frame Read(std::string_view bytes);

// What a server frame is.
enum class Kind { Reply, Error, Push };
inline Kind KindOf(const Frame& frame) {
  if (frame.Size() == 4) return Kind::Error;
  if (frame.Size() == 3) return Kind::Reply;
  return Kind::Push;
}

}  // namespace ServiceDefinition::HubFrame
