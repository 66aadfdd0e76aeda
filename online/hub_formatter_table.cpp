/*
 * Enters the formatters of the hub's record types into the app's generated table, once per
 * process.
 */
#include "online/hub_formatter_table.h"

#include <mutex>

#include "online/hub_records.h"
#include "servicekit/generated_resolver.h"

namespace ServiceDefinition {

void EnterHubFormatters() {
  static std::once_flag once;
  // A thread arriving while another fills the rows waits for it, so callers return with the rows
  // entered.
  std::call_once(once, [] {
    using Helper = GeneratedResolverGetFormatterHelper;
    Helper::Enter<std::vector<RoomMember>>(1);
    Helper::Enter<std::vector<std::optional<Chess::Command>>>(4);
    Helper::Enter<Chess::CommandType>(6);
    Helper::Enter<ConnectType>(7);
    Helper::Enter<KyokuState>(8);
    Helper::Enter<Chess::Command>(18);
    Helper::Enter<ActResponse>(20);
    Helper::Enter<GamePack>(21);
    // Keyed by the shared pointer, the form in which statuses travel.
    Helper::Enter<std::shared_ptr<GameStatus>>(22);
    Helper::Enter<JoinResponse>(23);
    Helper::Enter<JoinResult>(24);
    Helper::Enter<RoomMember>(25);
  });
}

}  // namespace ServiceDefinition
