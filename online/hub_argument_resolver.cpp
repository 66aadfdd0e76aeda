/*
 * Maps the type of each hub argument tuple to a function that makes its formatter, in a table that
 * Lookup builds on first use and GetFormatter searches.
 */
#include "online/hub_argument_resolver.h"

#include <atomic>

namespace ServiceDefinition {
namespace {

using Factory = std::unique_ptr<IHubArgumentFormatter> (*)();

template <class T>
std::pair<const std::type_index, Factory> Row() {
  // A lambda without captures converts to the plain function pointer Factory; each call of it
  // makes a new formatter.
  return {std::type_index(typeid(T)), [] {
            return std::unique_ptr<IHubArgumentFormatter>(std::make_unique<HubArgumentFormatter<T>>());
          }};
}

const std::unordered_map<std::type_index, Factory>& Lookup() {
  // The language runs this initializer once even if several threads arrive together, and later
  // calls only read the map, so no lock is needed.
  static const std::unordered_map<std::type_index, Factory> lookup = [] {
    std::unordered_map<std::type_index, Factory> rows;
    rows.reserve(HubArgumentResolverGetFormatterHelper::kCapacity);
    rows.insert(Row<FriendCreateOrJoinArgs>());
    rows.insert(Row<JoinArgs>());
    rows.insert(Row<CheckAliveArgs>());
    rows.insert(Row<ReadyArgs>());
    rows.insert(Row<ActArgs>());
    rows.insert(Row<LeaveArgs>());
    return rows;
  }();
  return lookup;
}

std::atomic<int> lookups{0};

}  // namespace

std::unique_ptr<IHubArgumentFormatter> HubArgumentResolverGetFormatterHelper::GetFormatter(std::type_index type) {
  // Counted before the search, so a type without a row counts too.
  ++lookups;
  auto it = Lookup().find(type);
  return it == Lookup().end() ? nullptr : it->second();
}

int HubArgumentResolverGetFormatterHelper::LookupCount() { return lookups.load(); }

const HubArgumentResolver& HubArgumentResolver::Instance() {
  static const HubArgumentResolver resolver;
  return resolver;
}

}  // namespace ServiceDefinition
