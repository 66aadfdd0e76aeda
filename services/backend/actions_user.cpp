#include "services/backend/actions.h"
#include "services/backend/field_limits.h"
#include "servicekit/records/message_pack.h"

namespace backend {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

namespace {

std::string Register(Store& store, const Form& form) {
  NewUser user{form.Text("language", limits::kLanguage), form.Text("appVer", limits::kAppVersion),
               form.Text("model", limits::kDeviceModel)};
  return MessagePack::Serialize(store.Register(user));
}

std::string Login(Store& store, const Form& form) {
  std::string generateId = form.Text("generateId", limits::kUserId);
  std::string appVer = form.Text("appVer", limits::kAppVersion);
  std::string model = form.Text("model", limits::kDeviceModel);
  if (generateId.empty()) throw FormError("no user id");
  auto reply = store.Login(generateId, appVer, model);
  if (!reply) throw FormError("unknown user");
  return MessagePack::Serialize(*reply);
}

std::string DeleteAccount(Store& store, const Form& form) {
  std::string generateId = form.Text("generateId", limits::kUserId);
  if (generateId.empty()) throw FormError("no user id");
  // An id we do not know is an account that is already gone (an earlier deletion whose reply
  // was lost, most likely): that is what the caller asked for, so it is no failure. Otherwise a
  // device would keep a dead id and fail every retry for good.
  store.DeleteUser(generateId);
  return OkReply();
}

}  // namespace

std::vector<Action> UserActions() {
  return {{"User", "Register", Register},
          {"User", "Login", Login},
          {"User", "DeleteAccount", DeleteAccount}};
}

}  // namespace backend
