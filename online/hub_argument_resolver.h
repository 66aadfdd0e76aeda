// The argument tuples of the six hub calls and their formatter: a tuple travels as one array of
// its items in contract order; reading takes what the array holds and leaves absent items at
// their defaults (no text, no command, 0, false), so a peer with fewer arguments still reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "online/chess_command.h"
#include "online/hub_records.h"

namespace ServiceDefinition {

using JoinArgs = std::tuple<Text, int32_t, Text, Text>;  // generateId, platform, ver, name
// generateId, platform, ver, name, isCreate, password
using FriendCreateOrJoinArgs = std::tuple<Text, int32_t, Text, Text, bool, Text>;
using LeaveArgs = std::tuple<Text, Text, int32_t>;              // roomId, generateId, platform
using ReadyArgs = std::tuple<Text, Text, int32_t, bool>;        // roomId, generateId, platform, requestInit
using CheckAliveArgs = std::tuple<Text, int32_t>;               // generateId, platform
using ActArgs = std::tuple<Text, Text, int32_t, std::optional<Chess::Command>>;  // ..., command

class IHubArgumentFormatter {
 public:
  virtual ~IHubArgumentFormatter() = default;
};

template <class Tuple>
class HubArgumentFormatter : public IHubArgumentFormatter {
 public:
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const Tuple& value) {
    p.pack_array(static_cast<uint32_t>(std::tuple_size_v<Tuple>));
    std::apply([&p](const auto&... item) { (p.pack(item), ...); }, value);
  }
  // Throws msgpack's type_error for anything but an array of the items' shapes.
  static Tuple Deserialize(const msgpack::object& o) {
    Tuple value{};
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    ReadItems(e, value, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
    return value;
  }

 private:
  template <size_t... I>
  static void ReadItems(const Tarvo3::Mvc::Core::Wire::Elements& e, Tuple& value, std::index_sequence<I...>) {
    (e.Read(static_cast<uint32_t>(I), std::get<I>(value)), ...);
  }
};

class HubArgumentResolverGetFormatterHelper {
 public:
  static constexpr size_t kCapacity = 6;
  // A new formatter for one of the six tuples; nullptr for any other type.
  static std::unique_ptr<IHubArgumentFormatter> GetFormatter(std::type_index type);
  // How many times the table was asked, for checking that answers are cached.
  static int LookupCount();
};

class HubArgumentResolver {
 public:
  static const HubArgumentResolver& Instance();

  // The formatter of T, looked up once per type and kept; nullptr when T is not an argument
  // tuple, so the caller's resolver chain asks the next resolver.
  template <class T>
  const HubArgumentFormatter<T>* GetFormatter() const {
    static const std::unique_ptr<IHubArgumentFormatter> formatter =
        HubArgumentResolverGetFormatterHelper::GetFormatter(std::type_index(typeid(T)));
    return static_cast<const HubArgumentFormatter<T>*>(formatter.get());
  }

 private:
  HubArgumentResolver() = default;
};

}  // namespace ServiceDefinition
