// Object to printable text and back: the object's MessagePack bytes, compressed as one raw DEFLATE
// stream (no zlib header or checksum), then Base64 with padding and no line breaks. Used to keep a
// structured record in a text value of the key-value store.
//
// Any type msgpack-cxx can pack and convert works (MSGPACK_DEFINE or an adaptor). Decoding never
// returns part of a record: a text that is not Base64, not a whole DEFLATE stream, or not a T
// throws StringFormatError; TryDeserialize turns that into an empty optional.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <msgpack.hpp>

class StringFormatError : public std::runtime_error {
 public:
  enum class Kind { Base64, Deflate, Record };
  StringFormatError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

namespace string_format_detail {
std::string Base64Encode(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Base64Decode(std::string_view text);  // throws StringFormatError
std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> RawInflate(const std::vector<uint8_t>& bytes);  // throws StringFormatError
// The one MessagePack value that must fill bytes exactly.
msgpack::object_handle UnpackWhole(const std::vector<uint8_t>& bytes);  // throws StringFormatError
}  // namespace string_format_detail

class StringFormat {
 public:
  template <class T>
  static std::string Serialize(const T& target) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, target);
    const auto* p = reinterpret_cast<const uint8_t*>(buffer.data());
    return BytesToString(std::vector<uint8_t>(p, p + buffer.size()));
  }

  template <class T>
  static T Deserialize(const std::string& data) {
    msgpack::object_handle handle = string_format_detail::UnpackWhole(StringToBytes(data));
    try {
      return handle.get().as<T>();
    } catch (const std::exception& e) {
      throw StringFormatError(StringFormatError::Kind::Record, std::string("not the expected record: ") + e.what());
    }
  }

  // Deserialize without the throw; error (when given) gets the reason.
  template <class T>
  static std::optional<T> TryDeserialize(const std::string& data, std::string* error = nullptr) {
    try {
      return Deserialize<T>(data);
    } catch (const StringFormatError& e) {
      if (error) *error = e.what();
      return std::nullopt;
    }
  }

  static std::string BytesToString(const std::vector<uint8_t>& bs);
  // Throws StringFormatError. An empty text gives no bytes.
  static std::vector<uint8_t> StringToBytes(const std::string& str);
};
