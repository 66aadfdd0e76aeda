// The process-wide MessagePack set-up: the default options every serialize and deserialize call
// runs under. Their resolver, when set, is asked first for the formatter of each type (the app's
// own records, GeneratedResolver); a type it does not serve falls to msgpack-cxx's own adaptors.
// Their limits bound every decode, so a hostile body cannot nest or allocate without bound.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <msgpack.hpp>

#include "servicekit/generated_resolver.h"
#include "servicekit/records/message_pack.h"

struct MessagePackSerializerOptions {
  std::size_t maxDepth = 500;
  // No reply holds more than a few hundred rows, and one byte of nil becomes a whole absent row
  // in memory: the array limit keeps a small hostile body from decoding into gigabytes.
  std::size_t maxArrayLength = 1 << 14;
  std::size_t maxMapLength = 1 << 20;
  std::size_t maxStringLength = 16 << 20;
  std::size_t maxBinaryLength = 16 << 20;
  // Asked first for each type's formatter; none in the standard options.
  const GeneratedResolver* resolver = nullptr;

  static MessagePackSerializerOptions Standard() { return {}; }
  msgpack::unpack_limit limit() const {
    return msgpack::unpack_limit(maxArrayLength, maxMapLength, maxStringLength, maxBinaryLength,
                                 maxBinaryLength, maxDepth);
  }
  // The limits for a body of `bytes` bytes: no count in it can exceed its size either.
  msgpack::unpack_limit limitFor(std::size_t bytes) const {
    auto cap = [bytes](std::size_t limit) { return std::min(limit, bytes); };
    return msgpack::unpack_limit(cap(maxArrayLength), cap(maxMapLength), cap(maxStringLength),
                                 cap(maxBinaryLength), cap(maxBinaryLength), maxDepth);
  }
};

// A body that is not one MessagePack value, or not of the asked record's shape.
class MessagePackSerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MessagePackSerializer {
 public:
  static const MessagePackSerializerOptions& DefaultOptions();
  static void SetDefaultOptions(MessagePackSerializerOptions options);

  template <class T>
  static std::string Serialize(const T& value) {
    if (const MessagePackFormatter<T>* formatter = FormatterOf<T>()) return formatter->Serialize(value);
    return Tarvo3::Mvc::Core::MessagePack::Serialize(value);
  }

  // The one value of bytes as T; bytes after it are an error.
  template <class T>
  static T Deserialize(std::string_view bytes) {
    msgpack::object_handle handle = Unpack(bytes);
    return Convert<T>(handle.get());
  }

  // The one value of bytes as a record, or nullopt when it is the nil value.
  template <class T>
  static std::optional<T> DeserializeOptional(std::string_view bytes) {
    msgpack::object_handle handle = Unpack(bytes);
    if (handle.get().is_nil()) return std::nullopt;
    return Convert<T>(handle.get());
  }

  // The first value of bytes as JSON-like text; mask, when set, rewrites every text value.
  static std::string ConvertToJson(std::string_view bytes,
                                   std::string (*mask)(const std::string&) = nullptr);

 private:
  // The first value of bytes; with whole, bytes after it are an error.
  static msgpack::object_handle Unpack(std::string_view bytes, bool whole = true);
// GCC 12 reports moves of std::optional<std::string> fields as reads of uninitialised memory.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  template <class T>
  static const MessagePackFormatter<T>* FormatterOf() {
    const GeneratedResolver* resolver = DefaultOptions().resolver;
    return resolver ? resolver->GetFormatter<T>() : nullptr;
  }
  template <class T>
  static T Convert(const msgpack::object& o) {
    try {
      if (const MessagePackFormatter<T>* formatter = FormatterOf<T>()) return formatter->Read(o);
      T value{};
      o.convert(value);
      return value;
    } catch (const msgpack::type_error&) {
      throw MessagePackSerializationError("The value does not have the shape of the expected record");
    }
  }
#pragma GCC diagnostic pop
};

// Engine load hook: before the first scene loads, makes the default options the standard ones
// with the app's record resolver in front.
class MessagePackInitialize {
 public:
  static void LoadHook();
  // Registers LoadHook with the engine's before-first-scene phase.
  static void Register();
};
