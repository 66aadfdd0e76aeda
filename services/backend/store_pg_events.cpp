/*
 * Writes house-ad events and analytics hits to PostgreSQL and reads the hits back. An event needs
 * lookups and an insert that agree, so it runs in a transaction; a hit is one statement and goes
 * through Once.
 */
#include "services/backend/form.h"
#include "services/backend/store_pg.h"

namespace backend {

namespace {

// The fields kept in columns of their own, after the four every hit has.
constexpr const char* kOptional[] = {"ul", "sr", "an", "a", "aid", "av", "cd", "ec", "ea"};

// The pointer borrows the caller's string, so the optional must outlive the statement that uses
// it.
const char* TextOrNull(const std::optional<std::string>& value) {
  return value ? PgText(*value).c_str() : nullptr;
}

}  // namespace

// The user (when given) and the creative are looked up in the same transaction as the write,
// the user locked against deletion like every other report's.
HouseAdEventResult PgStore::InsertHouseAdEvent(const HouseAdEvent& event) {
  return Transact([&](pqxx::work& tx) {
    if (!event.generateId.empty() && !LockUsers(tx, {event.generateId})) return HouseAdEventResult::UnknownUser;
    if (tx.exec_params("SELECT 1 FROM house_ads WHERE id = $1", event.creativeId).empty())
      return HouseAdEventResult::UnknownCreative;
    // An event without a user is stored with NULL, not an empty id.
    std::optional<std::string> user;
    if (!event.generateId.empty()) user = event.generateId;
    tx.exec_params("INSERT INTO house_ad_events (creative_id, kind, generate_id, insert_time) VALUES ($1, $2, $3, $4)",
                   event.creativeId, PgText(event.kind), TextOrNull(user), UtcNow());
    return HouseAdEventResult::Written;
  });
}

void PgStore::InsertAnalyticsHit(const AnalyticsHit& hit) {
  std::vector<std::optional<std::string>> values;
  // The order here must match the INSERT's columns: 4 required fields, 9 optional ones, the query
  // and the time make $1 to $15. A missing required field becomes an empty string, a missing
  // optional one NULL.
  for (const char* name : {"v", "t", "tid", "cid"}) values.push_back(hit.Find(name).value_or(""));
  for (const char* name : kOptional) values.push_back(hit.Find(name));
  values.push_back(hit.query);
  values.push_back(UtcNow());
  std::vector<const char*> params;
  for (const auto& value : values) params.push_back(TextOrNull(value));
  Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params("INSERT INTO analytics_hits (v, t, tid, cid, ul, sr, an, a, aid, av, cd, ec, ea, query, insert_time)"
                   " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)",
                          pqxx::prepare::make_dynamic_params(params));
  });
}

std::vector<AnalyticsHit> PgStore::AnalyticsHits() {
  auto rows = Once(Repeat::Read,
                   [](pqxx::transaction_base& tx) { return tx.exec("SELECT query FROM analytics_hits ORDER BY id"); });
  std::vector<AnalyticsHit> hits;
  for (const auto& r : rows) {
    AnalyticsHit hit;
    hit.query = r[0].as<std::string>();
    // The fields are parsed again from the stored query, so those without a column of their own
    // come back too.
    hit.fields = Form::Parse(hit.query).fields();
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace backend
