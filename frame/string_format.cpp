/*
 * Carries bytes to text and back, and unpacks the MessagePack value inside. Encoding runs
 * RawDeflate and then Base64Encode; decoding runs Base64Decode, then RawInflate, and Deserialize
 * hands the result to UnpackWhole. Each decoding stage insists on consuming its whole input and
 * reports bad data as a StringFormatError whose kind names the stage.
 */
#include "frame/string_format.h"

#include <zlib.h>

#include <array>

namespace string_format_detail {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time: 'A' maps to 0, 'a' to 26, '/' to 63, and every byte
// outside it, '=' included, to -1.
constexpr std::array<int8_t, 256> DecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = DecodeTable();

[[noreturn]] void Bad(StringFormatError::Kind kind, const std::string& what) { throw StringFormatError(kind, what); }

constexpr size_t kChunk = 16 * 1024;
// Far above any record the game keeps as text; a small text that inflates past it is a bomb.
constexpr size_t kMaxInflated = 16u << 20;

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become 24 bits, read as four 6-bit indexes from the top. The bytes of "Man",
    // 0x4D616E, give 19, 22, 5 and 46, which is "TWFu".
    uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(n >> s) & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left over gives two characters and "==", so "M" becomes "TQ=="; two give three
    // characters and "=", so "Ma" becomes "TWE=". The unfilled low bits stay zero, as the decoder
    // requires.
    uint32_t n = bytes[i] << 16;
    if (rest == 2) n |= bytes[i + 1] << 8;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  using K = StringFormatError::Kind;
  // An empty text passes this test, skips the loop and gives no bytes.
  if (text.size() % 4 != 0) Bad(K::Base64, "Base64 length is not a multiple of 4");
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be padded; an '=' anywhere earlier falls through to the table and is
    // refused there.
    const size_t groupPad = last ? pad : 0;
    uint32_t n = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int v = 0;
      if (j >= 4 - groupPad) {
        if (c != '=') Bad(K::Base64, "bad Base64 padding");
      } else {
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) Bad(K::Base64, c == '=' ? "bad Base64 padding" : "not a Base64 character");
      }
      n = (n << 6) | static_cast<uint32_t>(v);
    }
    // Bits under the padding must be zero, as every conforming encoder writes them.
    if ((groupPad == 1 && (n & 0xff)) || (groupPad == 2 && (n & 0xffff))) Bad(K::Base64, "bad Base64 padding");
    // A full group gives three bytes, and each padding character removes one: "TQ==" yields 0x4D
    // alone.
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (groupPad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (groupPad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& bytes) {
  z_stream z{};
  // Negative window bits select a raw stream without header or checksum; RawInflate must use the
  // same setting.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflate set-up failed");
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // the stream.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::vector<uint8_t> RawInflate(const std::vector<uint8_t>& bytes) {
  using K = StringFormatError::Kind;
  std::vector<uint8_t> out;
  // Empty input is accepted as no data; given to zlib it would count as a stream cut short.
  if (bytes.empty()) return out;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("inflate set-up failed");
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    const size_t had = out.size();
    if (had >= kMaxInflated) {
      // The stream state must be released first, because Bad throws.
      inflateEnd(&z);
      Bad(K::Deflate, "DEFLATE stream inflates past " + std::to_string(kMaxInflated) + " bytes");
    }
    out.resize(had + kChunk);
    // Set again on each round, since the resize may have moved the buffer.
    z.next_out = out.data() + had;
    z.avail_out = kChunk;
    rc = inflate(&z, Z_NO_FLUSH);
    // Trims the chunk to what was written, so the next round appends directly after it.
    out.resize(had + (kChunk - z.avail_out));
    // No input left and no room problem: the stream stopped before its final block.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) rc = Z_BUF_ERROR;
  }
  // Both values are taken before inflateEnd tears down the stream state.
  const uInt leftover = z.avail_in;
  const std::string message = z.msg ? z.msg : "";
  inflateEnd(&z);
  if (rc == Z_BUF_ERROR) Bad(K::Deflate, "DEFLATE stream cut short");
  if (rc != Z_STREAM_END) Bad(K::Deflate, "not a DEFLATE stream" + (message.empty() ? "" : ": " + message));
  // A finished stream with input left over is refused, so appended data does not go unnoticed.
  if (leftover != 0) Bad(K::Deflate, "bytes after the end of the DEFLATE stream");
  return out;
}

msgpack::object_handle UnpackWhole(const std::vector<uint8_t>& bytes) {
  using K = StringFormatError::Kind;
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  // No container can hold more elements than there are bytes, so nothing sized by a damaged
  // length is ever allocated.
  const size_t n = bytes.size();
  // The last argument limits nesting to 256 levels.
  const msgpack::unpack_limit limit(n, n, n, n, n, 256);
  size_t offset = 0;
  msgpack::object_handle handle;
  try {
    // unpack stops after one value and leaves its end in offset, which the check below compares
    // with the full size.
    handle = msgpack::unpack(data, n, offset, nullptr, nullptr, limit);
  } catch (const std::exception& e) {
    Bad(K::Record, std::string("not a MessagePack value: ") + e.what());
  }
  if (offset != n) Bad(K::Record, "bytes after the MessagePack value");
  return handle;
}

}  // namespace string_format_detail

std::string StringFormat::BytesToString(const std::vector<uint8_t>& bs) {
  return string_format_detail::Base64Encode(string_format_detail::RawDeflate(bs));
}

std::vector<uint8_t> StringFormat::StringToBytes(const std::string& str) {
  try {
    return string_format_detail::RawInflate(string_format_detail::Base64Decode(str));
  } catch (const std::bad_alloc&) {
    // Converted so that callers who catch only StringFormatError, such as TryDeserialize, handle
    // this failure as well.
    throw StringFormatError(StringFormatError::Kind::Deflate, "out of memory while decoding");
  }
}
