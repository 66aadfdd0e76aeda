// The app's own records by type. msgpack-cxx binds a record to its formatter at compile time
// (records/wire.h); this table lets code that holds only a type ask whether it is one of the
// app's records and get one shared formatter object for it. The serializer asks it first once
// the start-up hook has made it the default options' resolver (message_pack_serializer.h).
//
//   const auto* formatter = GeneratedResolver::Instance().GetFormatter<Tarvo::UserJson>();
//   std::string bytes = formatter->Serialize(reply);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "servicekit/records/message_pack.h"

class IMessagePackFormatter {
 public:
  virtual ~IMessagePackFormatter() = default;
};

// Writes and reads T through its bound formatter, under the records' size limits.
template <class T>
class MessagePackFormatter : public IMessagePackFormatter {
 public:
  std::string Serialize(const T& value) const { return Tarvo3::Mvc::Core::MessagePack::Serialize(value); }
  // nullopt for the nil value; throws on bytes that are not a T.
  std::optional<T> Deserialize(std::string_view bytes) const {
    return Tarvo3::Mvc::Core::MessagePack::Deserialize<T>(bytes);
  }
  // One decoded value as T; throws msgpack::type_error when it is not one.
  T Read(const msgpack::object& o) const {
    T value{};
    o.convert(value);
    return value;
  }
};

class GeneratedResolverGetFormatterHelper {
 public:
  using Factory = std::unique_ptr<IMessagePackFormatter> (*)();
  struct Entry {
    int index;
    Factory create;
  };

  // A new formatter for a type of the table; nullptr for any other type.
  static std::unique_ptr<IMessagePackFormatter> GetFormatter(std::type_index type);
  // The table index of a type, -1 outside the table.
  static int IndexOf(std::type_index type);

  // The hub's records live with the online match, which enters them at its own index before
  // the first lookup of them.
  template <class T>
  static void Enter(int index) {
    lookup()[std::type_index(typeid(T))] = Entry{index, [] {
      return std::unique_ptr<IMessagePackFormatter>(std::make_unique<MessagePackFormatter<T>>());
    }};
  }

  static constexpr int kCapacity = 26;

 private:
  static std::unordered_map<std::type_index, Entry>& lookup();
};

class GeneratedResolver {
 public:
  static const GeneratedResolver& Instance();

  // The formatter of T, made on the first request and kept for the run; nullptr when T is not
  // one of the app's records, so a caller falls back to msgpack-cxx's own adaptors.
  template <class T>
  const MessagePackFormatter<T>* GetFormatter() const {
    static const std::unique_ptr<IMessagePackFormatter> formatter =
        GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index(typeid(T)));
    return static_cast<const MessagePackFormatter<T>*>(formatter.get());
  }

 private:
  GeneratedResolver() = default;
};
