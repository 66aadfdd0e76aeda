/*
 * Stores analytics hits and reads them back. A write spreads the known fields over columns and
 * also keeps the raw query; a read rebuilds each hit from that raw query alone, in id order.
 */
#include "services/backend/form.h"
#include "services/backend/store_sqlite.h"

namespace backend {

namespace {

// The fields kept in columns of their own, after the four every hit has.
constexpr const char* kOptional[] = {"ul", "sr", "an", "a", "aid", "av", "cd", "ec", "ea"};

}  // namespace

void SqliteStore::InsertAnalyticsHit(const AnalyticsHit& hit) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  Transaction tx(*db);
  auto insert = db->Prepare(
      "INSERT INTO analytics_hits (v, t, tid, cid, ul, sr, an, a, aid, av, cd, ec, ea, query, insert_time)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
  int index = 0;
  for (const char* name : {"v", "t", "tid", "cid"}) insert.Bind(++index, hit.Find(name).value_or(""));
  // Values bind by position, so kOptional must keep the order of the columns in the INSERT: ul
  // lands on ?5 and ea on ?13. An absent field becomes NULL, while the four before it fall back to
  // empty text because their columns are NOT NULL.
  for (const char* name : kOptional) {
    auto value = hit.Find(name);
    if (value) insert.Bind(++index, *value);
    else insert.BindNull(++index);
  }
  insert.Bind(++index, hit.query);
  insert.Bind(++index, UtcNow());
  insert.Run();
  tx.Commit();
}

std::vector<AnalyticsHit> SqliteStore::AnalyticsHits() {
  auto db = pool_.Acquire();
  auto rows = db->Prepare("SELECT query FROM analytics_hits ORDER BY id");
  std::vector<AnalyticsHit> hits;
  while (rows.Step()) {
    AnalyticsHit hit;
    hit.query = rows.Text(0).value_or("");
    hit.fields = Form::Parse(hit.query).fields();
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace backend
