/*
 * Lists the house ads, records events on them and tests whether a URL is a plain web link. The
 * listing skips rows for which the catalog mapping gives no value, so it can be shorter than the
 * table. An event is written only after its user, if one is named, and its creative have been
 * found.
 */
#include <algorithm>
#include <cctype>

#include "services/backend/store_catalog_rows.h"
#include "services/backend/store_sqlite.h"

namespace backend {

bool IsWebLink(std::string_view url) {
  std::string lower(url.substr(0, std::min<size_t>(url.size(), 8)));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t hostStart = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (hostStart == 0 || url.size() <= hostStart) return false;
  // A host, then nothing that a browser or shell would read as something else.
  char first = url[hostStart];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\' || c == '"'; });
}

std::vector<std::optional<Tarvo::Ad::HouseAdDto>> SqliteStore::HouseAds() {
  auto db = pool_.Acquire();
  auto rows = db->Prepare(catalog::kHouseAds);
  std::vector<std::optional<Tarvo::Ad::HouseAdDto>> list;
  while (rows.Step())
    if (auto row = catalog::HouseAd(rows)) list.emplace_back(std::move(row));
  return list;
}

// The user (when given) and the creative are looked up in the same transaction as the write,
// under the writers' lock, like every other report.
HouseAdEventResult SqliteStore::InsertHouseAdEvent(const HouseAdEvent& event) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  Transaction tx(*db);
  if (!event.generateId.empty()) {
    auto find = db->Prepare("SELECT 1 FROM users WHERE generate_id = ?1");
    find.Bind(1, event.generateId);
    if (!find.Step()) return HouseAdEventResult::UnknownUser;
  }
  auto creative = db->Prepare("SELECT 1 FROM house_ads WHERE id = ?1");
  creative.Bind(1, int64_t{event.creativeId});
  if (!creative.Step()) return HouseAdEventResult::UnknownCreative;
  auto insert = db->Prepare(
      "INSERT INTO house_ad_events (creative_id, kind, generate_id, insert_time) VALUES (?1, ?2, ?3, ?4)");
  insert.Bind(1, int64_t{event.creativeId}).Bind(2, event.kind);
  if (event.generateId.empty()) {
    // NULL equals nothing in SQL, so an event without a user is never matched when an account's
    // events are deleted by generate_id.
    insert.BindNull(3);
  } else {
    insert.Bind(3, event.generateId);
  }
  insert.Bind(4, UtcNow());
  insert.Run();
  tx.Commit();
  return HouseAdEventResult::Written;
}

}  // namespace backend
