/*
 * Keeps one process-wide set of options and runs every decode through Unpack, which applies their
 * limits and turns msgpack-cxx parse errors into MessagePackSerializationError. ConvertToJson
 * walks the unpacked tree with AppendJson to make log text. LoadHook puts the record resolver into
 * the options, so it has to run before the first call that relies on it.
 */
#include "servicekit/message_pack_serializer.h"

#include <cstdio>
#include <utility>

#include "platform/engine/load_hooks.h"
#include "platform/sdk/json_line.h"

namespace {

MessagePackSerializerOptions& Options() {
  static MessagePackSerializerOptions options = MessagePackSerializerOptions::Standard();
  return options;
}

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  out += sdk::JsonEscape(text);
  out += '"';
}

// Recurses once per nesting level; the depth limit applied in Unpack is what bounds the stack
// here.
void AppendJson(std::string& out, const msgpack::object& o, std::string (*mask)(const std::string&)) {
  using msgpack::type::object_type;
  switch (o.type) {
    case object_type::NIL: out += "null"; break;
    case object_type::BOOLEAN: out += o.via.boolean ? "true" : "false"; break;
    case object_type::POSITIVE_INTEGER: out += std::to_string(o.via.u64); break;
    case object_type::NEGATIVE_INTEGER: out += std::to_string(o.via.i64); break;
    case object_type::FLOAT32:
    case object_type::FLOAT64: {
      char buf[32];
      // Both float widths arrive in via.f64. Seventeen significant digits are enough to restore
      // any double, so 0.1 prints as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", o.via.f64);
      out += buf;
      break;
    }
    case object_type::STR: {
      std::string text(o.via.str.ptr, o.via.str.size);
      // The mask sees the raw text and escaping comes after it, so whatever it returns is still
      // quoted correctly.
      AppendQuoted(out, mask ? mask(text) : text);
      break;
    }
    case object_type::BIN:
      out += "\"<" + std::to_string(o.via.bin.size) + " bytes>\"";
      break;
    case object_type::EXT:
      out += "\"<ext " + std::to_string(static_cast<int>(o.via.ext.type())) + ">\"";
      break;
    case object_type::ARRAY:
      out += '[';
      for (uint32_t i = 0; i < o.via.array.size; ++i) {
        if (i) out += ',';
        AppendJson(out, o.via.array.ptr[i], mask);
      }
      out += ']';
      break;
    case object_type::MAP:
      out += '{';
      for (uint32_t i = 0; i < o.via.map.size; ++i) {
        if (i) out += ',';
        const msgpack::object_kv& kv = o.via.map.ptr[i];
        // Text keys skip the mask and stay readable in the dump; only values are rewritten.
        if (kv.key.type == object_type::STR) {
          AppendQuoted(out, std::string(kv.key.via.str.ptr, kv.key.via.str.size));
        } else if (kv.key.type == object_type::ARRAY || kv.key.type == object_type::MAP) {
          // No reply has a container for a key. Quoting its text inside each enclosing key would
          // double the escapes with every level, so a small nested body would fill the memory.
          AppendQuoted(out, kv.key.type == object_type::ARRAY ? "<array key>" : "<map key>");
        } else {
          // A scalar key is rendered first and then quoted, since JSON keys must be strings: the
          // integer 7 becomes "7".
          std::string key;
          AppendJson(key, kv.key, mask);
          AppendQuoted(out, key);
        }
        out += ':';
        AppendJson(out, kv.val, mask);
      }
      out += '}';
      break;
  }
}

}  // namespace

// This refers to the live options, so a later SetDefaultOptions changes what a kept reference
// sees.
const MessagePackSerializerOptions& MessagePackSerializer::DefaultOptions() { return Options(); }

void MessagePackSerializer::SetDefaultOptions(MessagePackSerializerOptions options) {
  Options() = std::move(options);
}

msgpack::object_handle MessagePackSerializer::Unpack(std::string_view bytes, bool whole) {
  if (bytes.empty()) throw MessagePackSerializationError("The body is empty");
  try {
    std::size_t offset = 0;
    // Unpack moves offset to the end of the first value, which is how trailing bytes are noticed.
    // The limits shrink with the body: 100 bytes may declare at most 100 array elements, not
    // 16384. The returned handle owns the decoded tree, so it must outlive any object taken from
    // it.
    msgpack::object_handle handle =
        msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, Options().limitFor(bytes.size()));
    // A reply is one record; anything after it means the body is not what it claims to be.
    if (whole && offset != bytes.size()) throw MessagePackSerializationError("The body has bytes after its record");
    return handle;
  } catch (const msgpack::insufficient_bytes&) {
    // insufficient_bytes derives from unpack_error, so it must be caught first to keep its own
    // message.
    throw MessagePackSerializationError("The body ends inside a MessagePack value");
  } catch (const msgpack::unpack_error& e) {
    throw MessagePackSerializationError(std::string("The body is not MessagePack: ") + e.what());
  }
}

std::string MessagePackSerializer::ConvertToJson(std::string_view bytes, std::string (*mask)(const std::string&)) {
  // A log dump shows what it can of a body, even one with bytes after its value.
  msgpack::object_handle handle = Unpack(bytes, false);
  std::string out;
  AppendJson(out, handle.get(), mask);
  return out;
}

void MessagePackInitialize::LoadHook() {
  // Starts from the standard options, so anything set before this hook runs is replaced.
  MessagePackSerializerOptions options = MessagePackSerializerOptions::Standard();
  options.resolver = &GeneratedResolver::Instance();
  MessagePackSerializer::SetDefaultOptions(options);
}

void MessagePackInitialize::Register() {
  engine::LoadHooks::Register(engine::LoadPhase::BeforeFirstScene, &MessagePackInitialize::LoadHook);
}
