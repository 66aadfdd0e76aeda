// Bytes to records and back with the process-wide limits. Reading a reply never trusts its
// sizes: the limits stop a hostile or broken body from asking for huge allocations or deep
// recursion before the record formatters see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <msgpack.hpp>

namespace Tarvo3::Mvc::Core::MessagePack {

inline msgpack::unpack_limit DefaultLimit() {
  return msgpack::unpack_limit(/*array=*/1u << 20, /*map=*/1u << 16, /*str=*/16u << 20,
                               /*bin=*/16u << 20, /*ext=*/1u << 20, /*depth=*/64);
}

template <class T>
std::string Serialize(const T& value) {
  msgpack::sbuffer buffer;
  msgpack::pack(buffer, value);
  return std::string(buffer.data(), buffer.size());
}

// One MessagePack value read as T: nil gives no record; anything that is not a T (an empty
// body, a truncated one, a wrong element type) throws a msgpack exception.
template <class T>
std::optional<T> Deserialize(std::string_view bytes) {
  msgpack::object_handle handle =
      msgpack::unpack(bytes.data(), bytes.size(), nullptr, nullptr, DefaultLimit());
  return handle.get().as<std::optional<T>>();
}

}  // namespace Tarvo3::Mvc::Core::MessagePack
