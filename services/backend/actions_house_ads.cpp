// House ads: the creatives our own ad network shows, and the impressions and clicks it reports.
#include "services/backend/actions.h"
#include "services/backend/field_limits.h"
#include "servicekit/records/message_pack.h"

namespace backend {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

namespace {

std::string GetHouseAds(Store& store, const Form&) {
  return MessagePack::Serialize(Tarvo::Ad::HouseAdJson(store.HouseAds()));
}

// "creativeId" and "kind" are required; "generateId" may be absent or empty, since an ad can show
// before the game has registered its user.
std::string InsertHouseAdEvent(Store& store, const Form& form) {
  HouseAdEvent event;
  event.creativeId = form.Int("creativeId");
  event.kind = form.Text("kind");
  if (event.kind != "impression" && event.kind != "click") throw FormError("unknown event kind");
  event.generateId = form.Find("generateId") ? form.Text("generateId", limits::kUserId) : std::string();
  switch (store.InsertHouseAdEvent(event)) {
    case HouseAdEventResult::Written: return OkReply();
    case HouseAdEventResult::UnknownUser: throw FormError("unknown user");
    case HouseAdEventResult::UnknownCreative: throw FormError("unknown creative");
  }
  throw FormError("unknown creative");
}

}  // namespace

std::vector<Action> HouseAdActions() {
  return {{"Ad", "GetHouseAds", GetHouseAds}, {"Ad", "InsertHouseAdEvent", InsertHouseAdEvent}};
}

}  // namespace backend
