/*
 * Stores what the game reports about its installation and its player's opinions. Handlers that
 * carry a user id check it before inserting and then check that the insert took place; the
 * advertising id comes without a user, so it is only checked for being non-empty.
 */
#include "services/backend/actions.h"

namespace backend {

namespace {

std::string InsertAdvertisingId(Store& store, const Form& form) {
  std::string id = form.Text("advertisingId");
  // Text throws only when the field is absent, so "advertisingId=" has to be caught here.
  if (id.empty()) throw FormError("no advertising id");
  store.InsertAdvertisingId(id);
  return OkReply();
}

std::string RegisterReferrer(Store& store, const Form& form) {
  Referrer r{form.Text("generate_id"), form.Text("referrer"), form.Long("click"),
             form.Long("begin")};
  RequireUser(store, r.generateId);
  RequireWritten(store.InsertReferrer(r));
  return OkReply();
}

std::string SendFeedback(Store& store, const Form& form) {
  Feedback f{form.Text("generate_id"), form.Int("type"), form.Text("comment"), form.Text("app_ver")};
  RequireUser(store, f.generateId);
  RequireWritten(store.InsertFeedback(f));
  return OkReply();
}

}  // namespace

std::vector<Action> ReportActions() {
  return {{"Ad", "InsertAdvertisingId", InsertAdvertisingId},
          {"InstallReferrer", "Register", RegisterReferrer},
          {"FeedBack", "Send", SendFeedback}};
}

}  // namespace backend
