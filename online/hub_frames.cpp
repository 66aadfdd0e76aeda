/*
 * Packs error frames and pushes without a payload, and parses received bytes into a Frame whose
 * outer value is known to be an array.
 */
#include "online/hub_frames.h"

#include <algorithm>

namespace ServiceDefinition::HubFrame {

std::string Error(int32_t messageId, int32_t statusCode, const std::string& detail, const std::string& message) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  p.pack_array(4);
  p.pack_int32(messageId);
  p.pack_int32(statusCode);
  p.pack(detail);
  p.pack(message);
  return std::string(buffer.data(), buffer.size());
}

std::string Push(int32_t methodId) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  // The explicit nil keeps the two-item shape, so KindOf sees a push.
  p.pack_array(2);
  p.pack_int32(methodId);
  p.pack_nil();
  return std::string(buffer.data(), buffer.size());
}

Frame Read(std::string_view bytes) {
  if (bytes.size() > kMaxFrameBytes) throw msgpack::unpack_error("frame too large");
  // No count in a frame can exceed its size; depth covers a command inside a push's list.
  auto cap = [&](size_t limit) { return std::min(limit, bytes.size()); };
  // A 100-byte frame caps each count at 100; a full 64 KiB frame caps arrays and maps at 16384
  // items.
  msgpack::unpack_limit limit(cap(1u << 14), cap(1u << 14), cap(kMaxFrameBytes), cap(kMaxFrameBytes),
                              cap(1u << 14), /*depth=*/32);
  size_t offset = 0;
  Frame frame;
  frame.handle = msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
  // unpack stops after the first complete value, so trailing bytes show up only as an offset short
  // of the size.
  if (offset != bytes.size()) throw msgpack::unpack_error("bytes after the frame");
  const msgpack::object& o = frame.handle.get();
  // Frame::Size and At read the array member of the union without checking the type, so anything
  // else must be rejected here.
  if (o.type != msgpack::type::ARRAY) throw msgpack::type_error();
  return frame;
}

}  // namespace ServiceDefinition::HubFrame
