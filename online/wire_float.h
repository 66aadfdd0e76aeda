// float32 fields travel as the 0xca marker and four big-endian bytes. msgpack-cxx's pack_float
// writes a whole-numbered float (30.0) as an integer, which a reader expecting float32 may refuse,
// so the five bytes are appended by hand.
#pragma once

#include <cstdint>
#include <cstring>

#include <msgpack.hpp>

namespace ServiceDefinition::Wire {

template <class Stream>
void PackFloat32(msgpack::packer<Stream>& p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const char raw[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                       static_cast<char>(bits >> 8), static_cast<char>(bits)};
  // pack_str_body appends raw bytes to the stream with no header of its own.
  p.pack_str_body(raw, sizeof raw);
}

}  // namespace ServiceDefinition::Wire
