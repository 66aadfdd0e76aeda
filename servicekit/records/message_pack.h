// Bytes to records and back with the process-wide limits. Reading a reply never trusts its
// sizes: the limits stop a hostile or broken body from asking for huge allocations or deep
// recursion before the record formatters see it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <msgpack.hpp>

namespace Tarvo3::Mvc::Core::MessagePack {

// No count in a body can exceed its size; rows are capped lower, as one nil byte decodes into a
// whole absent row.
inline msgpack::unpack_limit LimitFor(std::size_t bytes) {
  auto cap = [bytes](std::size_t limit) { return limit < bytes ? limit : bytes; };
  return msgpack::unpack_limit(cap(1u << 14), cap(1u << 16), cap(16u << 20), cap(16u << 20), cap(1u << 20),
                               /*depth=*/64);
}

template <class T>
std::string Serialize(const T& value) {
  msgpack::sbuffer buffer;
  msgpack::pack(buffer, value);
  return std::string(buffer.data(), buffer.size());
}

// One MessagePack value read as T: nil gives no record; anything that is not a T (an empty
// body, a truncated one, bytes after the value, a wrong element type) throws a msgpack exception.
template <class T>
std::optional<T> Deserialize(std::string_view bytes) {
  std::size_t offset = 0;
  msgpack::object_handle handle =
      msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, LimitFor(bytes.size()));
  if (offset != bytes.size()) throw msgpack::unpack_error("bytes after the value");
  return handle.get().as<std::optional<T>>();
}

}  // namespace Tarvo3::Mvc::Core::MessagePack
