#include "services/backend/actions.h"
#include "services/backend/field_limits.h"

namespace backend {

namespace {

std::string InsertAdvertisingId(Store& store, const Form& form) {
  std::string id = form.Text("advertisingId", limits::kAdvertisingId);
  if (id.empty()) throw FormError("no advertising id");
  store.InsertAdvertisingId(id);
  return OkReply();
}

std::string RegisterReferrer(Store& store, const Form& form) {
  Referrer r{form.Text("generate_id", limits::kUserId), form.Text("referrer", limits::kReferrer),
             form.Long("click"), form.Long("begin")};
  RequireUser(store, r.generateId);
  RequireWritten(store.InsertReferrer(r));
  return OkReply();
}

std::string SendFeedback(Store& store, const Form& form) {
  Feedback f{form.Text("generate_id", limits::kUserId), form.Int("type"),
             form.Text("comment", limits::kFeedbackComment), form.Text("app_ver", limits::kAppVersion)};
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
