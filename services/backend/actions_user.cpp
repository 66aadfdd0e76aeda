#include "services/backend/actions.h"
#include "servicekit/records/message_pack.h"

namespace backend {

namespace MessagePack = Tarvo3::Mvc::Core::MessagePack;

namespace {

std::string Register(Store& store, const Form& form) {
  NewUser user{form.Text("language"), form.Text("appVer"), form.Text("model")};
  return MessagePack::Serialize(store.Register(user));
}

std::string Login(Store& store, const Form& form) {
  std::string generateId = form.Text("generateId");
  std::string appVer = form.Text("appVer");
  std::string model = form.Text("model");
  if (generateId.empty()) throw FormError("no user id");
  auto reply = store.Login(generateId, appVer, model);
  if (!reply) throw FormError("unknown user");
  return MessagePack::Serialize(*reply);
}

std::string DeleteAccount(Store& store, const Form& form) {
  std::string generateId = form.Text("generateId");
  if (generateId.empty()) throw FormError("no user id");
  if (!store.DeleteUser(generateId)) throw FormError("unknown user");
  return OkReply();
}

}  // namespace

std::vector<Action> UserActions() {
  return {{"User", "Register", Register},
          {"User", "Login", Login},
          {"User", "DeleteAccount", DeleteAccount}};
}

}  // namespace backend
