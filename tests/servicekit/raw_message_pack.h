// Builds a raw MessagePack body with a packer, so tests can write what a server might send.
#pragma once

#include <msgpack.hpp>

#include <string>

namespace records_test {

template <class F>
std::string Raw(F&& write) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> p(buffer);
  write(p);
  return std::string(buffer.data(), buffer.size());
}

}  // namespace records_test
