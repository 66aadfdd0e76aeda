#include "services/backend/collector.h"

#include "services/backend/form.h"

namespace backend {

namespace {

constexpr const char* kRequired[] = {"v", "tid", "cid", "t"};

}  // namespace

std::optional<std::string> AnalyticsHit::Find(std::string_view name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return std::nullopt;
}

int CollectHit(Store& store, std::string_view query) {
  AnalyticsHit hit;
  try {
    // The query uses the form encoding, so "+" and "%20" both read as a blank.
    hit.fields = Form::Parse(query).fields();
  } catch (const FormError&) {
    return 400;
  }
  for (const char* name : kRequired)
    if (!hit.Find(name)) return 400;
  hit.query = std::string(query);
  store.InsertAnalyticsHit(hit);
  return 200;
}

}  // namespace backend
