#include "services/backend/actions.h"
#include "services/backend/field_limits.h"
#include "servicekit/records/message_pack.h"

namespace backend {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

namespace {

std::string GetGeneralList(Store& store, const Form&) {
  Tarvo::GeneralJson reply(std::string(""));
  reply.generalList = store.GeneralRows();
  return MessagePack::Serialize(reply);
}

std::string GetAdList(Store& store, const Form&) {
  Tarvo::Ad::AdJson reply(store.AdRows());
  reply.error = std::string();
  return MessagePack::Serialize(reply);
}

std::string GetIncentiveList(Store& store, const Form&) {
  Tarvo::IncentiveJson reply(std::string(""));
  reply.incentiveList = store.IncentiveRows();
  return MessagePack::Serialize(reply);
}

std::string GetOnline(Store& store, const Form& form) {
  RequireUser(store, form.Text("generate_id", limits::kUserId));
  form.Text("ver", limits::kVersion);
  OnlineServers servers = store.Online();
  OnlineJson reply(std::string(""));
  reply.serverNo = servers.serverNo;
  reply.friendServerNo = servers.friendServerNo;
  return MessagePack::Serialize(reply);
}

}  // namespace

std::vector<Action> CatalogActions() {
  return {{"General", "GetGeneralList", GetGeneralList},
          {"Ad", "GetAdList", GetAdList},
          {"Incentive", "GetIncentiveList", GetIncentiveList},
          {"Online", "GetOnline", GetOnline}};
}

}  // namespace backend
