/*
 * Joins the actions of four groups into one list and provides the paths, replies and checks they
 * share. The two Require functions return normally when the check holds and throw FormError
 * otherwise.
 */
#include "services/backend/actions.h"

#include "servicekit/records/message_pack.h"
#include "servicekit/records/message_pack_object_base.h"

namespace backend {

using Tarvo3::Mvc::Core::MessagePackObjectBase;
namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

const std::vector<Action>& Actions() {
  // Built once, on the first call, in the order of the groups below; later calls return the same
  // list.
  static const std::vector<Action> all = [] {
    std::vector<Action> list;
    for (auto group : {UserActions(), CatalogActions(), ReportActions(), HistoryActions()}) {
      list.insert(list.end(), group.begin(), group.end());
    }
    return list;
  }();
  return all;
}

std::string ActionPath(const Action& action) {
  return "/Android/" + std::string(action.service) + "/" + std::string(action.name);
}

std::string ErrorReply(std::string_view text) {
  return MessagePack::Serialize(MessagePackObjectBase(std::string(text)));
}

std::string OkReply() { return MessagePack::Serialize(MessagePackObjectBase(std::string())); }

void RequireUser(Store& store, const std::string& generateId) {
  // Tested first, so an empty id gets its own message and never reaches the store.
  if (generateId.empty()) throw FormError("no user id");
  if (!store.UserExists(generateId)) throw FormError("unknown user");
}

void RequireWritten(bool written) {
  if (!written) throw FormError("unknown user");
}

}  // namespace backend
