/*
 * Builds one table from a C++ type to its index and a function that makes its formatter, and
 * answers lookups in it. The rows listed here fill it at first use, and Enter in the header adds
 * the hub's rows to the same map. GeneratedResolver keeps whatever its first request for a type
 * returned, even nullptr, so a hub type has to be entered before it is first asked for.
 */
#include "servicekit/generated_resolver.h"

#include <cstdint>
#include <vector>

#include "servicekit/records/records.h"

namespace {

using Entry = GeneratedResolverGetFormatterHelper::Entry;

template <class T>
std::pair<const std::type_index, Entry> Row(int index) {
  // A lambda without captures converts to the plain function pointer Factory, so the type has to
  // come from the template argument.
  return {std::type_index(typeid(T)), Entry{index, [] {
            return std::unique_ptr<IMessagePackFormatter>(std::make_unique<MessagePackFormatter<T>>());
          }}};
}

// The service kit's rows; indexes 1, 4, 6, 7, 8, 18 and 20 to 25 are the hub's.
std::unordered_map<std::type_index, Entry> ServiceKitRows() {
  using Tarvo::GeneralDto;
  using Tarvo::IncentiveDto;
  using Tarvo::Ad::AdDto;
  std::unordered_map<std::type_index, Entry> rows;
  rows.reserve(GeneratedResolverGetFormatterHelper::kCapacity);
  rows.insert({Row<std::vector<std::optional<AdDto>>>(0), Row<std::vector<std::optional<GeneralDto>>>(2),
               Row<std::vector<std::optional<IncentiveDto>>>(3), Row<std::vector<int32_t>>(5), Row<AdDto>(9),
               Row<Tarvo::Ad::AdJson>(10), Row<GeneralDto>(11), Row<Tarvo::GeneralJson>(12), Row<IncentiveDto>(13),
               Row<Tarvo::IncentiveJson>(14), Row<Tarvo::UserDto>(15), Row<Tarvo::UserJson>(16),
               Row<Tarvo3::Mvc::Core::MessagePackObjectBase>(17), Row<OnlineJson>(19)});
  return rows;
}

}  // namespace

std::unordered_map<std::type_index, Entry>& GeneratedResolverGetFormatterHelper::lookup() {
  // Built on the first call, so Enter finds a filled table even when it runs during static
  // initialisation.
  static std::unordered_map<std::type_index, Entry> table = ServiceKitRows();
  return table;
}

std::unique_ptr<IMessagePackFormatter> GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index type) {
  auto it = lookup().find(type);
  return it == lookup().end() ? nullptr : it->second.create();
}

int GeneratedResolverGetFormatterHelper::IndexOf(std::type_index type) {
  auto it = lookup().find(type);
  return it == lookup().end() ? -1 : it->second.index;
}

const GeneratedResolver& GeneratedResolver::Instance() {
  static const GeneratedResolver resolver;
  return resolver;
}
