/*
 * Turns the store's entries into one checked byte string and back, in memory only. EncodePrefs
 * packs the map first, because the header in front of it needs the finished payload's length and
 * checksum. DecodePrefs goes the other way: it checks magic, length and checksum before it parses
 * anything, then takes only text keys with int, float or text values. One bad entry rejects the
 * whole store, so a caller never gets half of it.
 */
#include "platform/store/prefs_codec.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <msgpack.hpp>

namespace store {
namespace {

constexpr char kMagic[8] = {'C', 'H', 'S', 'P', 'R', 'E', 'F', '1'};
// The magic and two 4-byte numbers: 8 + 8 = 16 bytes.
constexpr size_t kHeaderSize = sizeof(kMagic) + 8;

// Lowest byte first, whatever the machine's own order: 300 (0x12c) becomes 2c 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint32_t GetU32(std::string_view in, size_t at) {
  uint32_t v = 0;
  // Through unsigned char first: where plain char is signed, 0xff would widen to 0xffffffff and
  // spoil the higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  return static_cast<uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Visitor for one value. out must be the buffer pk writes to, so that the float's raw bytes land
// right after the key.
struct PackValue {
  msgpack::sbuffer& out;
  msgpack::packer<msgpack::sbuffer>& pk;
  void operator()(int v) const { pk.pack_int32(v); }
  // msgpack-cxx packs a whole-numbered float as an int, which would come back as the wrong type;
  // the float32 form is written by hand.
  void operator()(float v) const {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The float32 tag, then the bits highest byte first, as MessagePack orders them: 1.0f
    // (0x3f800000) becomes ca 3f 80 00 00.
    const char raw[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 8), static_cast<char>(bits)};
    out.write(raw, sizeof raw);
  }
  void operator()(const std::string& v) const { pk.pack(v); }
};

std::optional<PrefValue> ReadValue(const msgpack::object& o) {
  switch (o.type) {
    case msgpack::type::POSITIVE_INTEGER:
      // MessagePack integers can be 64 bits wide; one that does not fit an int, such as
      // 2147483648, is refused rather than wrapped.
      if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return PrefValue(static_cast<int>(o.via.u64));
    case msgpack::type::NEGATIVE_INTEGER:
      if (o.via.i64 < std::numeric_limits<int>::min()) return std::nullopt;
      return PrefValue(static_cast<int>(o.via.i64));
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
      // msgpack-cxx keeps both widths in f64. A 64-bit float is accepted too, but narrowing it may
      // lose digits.
      return PrefValue(static_cast<float>(o.via.f64));
    case msgpack::type::STR:
      return PrefValue(std::string(o.via.str.ptr, o.via.str.size));
    default:
      return std::nullopt;
  }
}

std::optional<PrefEntries> Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return std::nullopt;
}

}  // namespace

std::string EncodePrefs(const PrefEntries& entries) {
  msgpack::sbuffer payload;
  msgpack::packer<msgpack::sbuffer> pk(payload);
  pk.pack_map(static_cast<uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    pk.pack(key);
    std::visit(PackValue{payload, pk}, value);
  }
  std::string_view body(payload.data(), payload.size());
  std::string out(kMagic, sizeof(kMagic));
  PutU32(out, static_cast<uint32_t>(body.size()));
  PutU32(out, Crc(body));
  out.append(body);
  return out;
}

std::optional<PrefEntries> DecodePrefs(std::string_view bytes, std::string* why) {
  if (bytes.size() < kHeaderSize) return Fail(why, "shorter than its header");
  if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return Fail(why, "not a store file");
  const uint32_t length = GetU32(bytes, sizeof(kMagic));
  const uint32_t crc = GetU32(bytes, sizeof(kMagic) + 4);
  std::string_view body = bytes.substr(kHeaderSize);
  if (body.size() < length) return Fail(why, "cut short");
  if (body.size() > length) return Fail(why, "bytes after the end");
  if (Crc(body) != crc) return Fail(why, "checksum mismatch");

  PrefEntries entries;
  try {
    size_t offset = 0;
    // Counts in the data are only claims: no container or text can hold more elements than the
    // body has bytes, so a short file cannot ask for gigabytes.
    const size_t n = body.size();
    msgpack::unpack_limit limit(n, n, n, n, n, 2);
    msgpack::object_handle handle = msgpack::unpack(body.data(), n, offset, nullptr, nullptr, limit);
    // unpack stops after one object and leaves its end in offset, so this catches a payload
    // holding more than the one map.
    if (offset != body.size()) return Fail(why, "bytes after the entries");
    const msgpack::object& map = handle.get();
    if (map.type != msgpack::type::MAP) return Fail(why, "entries are not a map");
    for (uint32_t i = 0; i < map.via.map.size; ++i) {
      const auto& kv = map.via.map.ptr[i];
      if (kv.key.type != msgpack::type::STR) return Fail(why, "a key is not text");
      auto value = ReadValue(kv.val);
      if (!value) return Fail(why, "a value is not an int, float or text");
      // If a key occurs twice, the later value wins.
      entries[std::string(kv.key.via.str.ptr, kv.key.via.str.size)] = std::move(*value);
    }
  } catch (const std::exception&) {
    // msgpack throws on malformed bytes and when a limit is passed; both end up here as an
    // ordinary failure.
    return Fail(why, "entries cannot be read");
  }
  return entries;
}

}  // namespace store
