/*
 * Serves the catalog tables. Each list method gives its SQL and row mapping to one helper, which
 * takes a connection and maps rows until the statement runs out; the online lookup reads a single
 * row. None of them takes the writers' lock.
 */
#include "services/backend/store_catalog_rows.h"
#include "services/backend/store_sqlite.h"

namespace backend {

namespace {

// Every row of a query, read by a catalog mapping.
template <class Dto>
std::vector<std::optional<Dto>> AllRows(ConnectionPool& pool, const char* sql, Dto (*map)(const Statement&)) {
  auto db = pool.Acquire();
  auto rows = db->Prepare(sql);
  std::vector<std::optional<Dto>> list;
  while (rows.Step()) list.emplace_back(map(rows));
  return list;
}

}  // namespace

std::vector<std::optional<Tarvo::GeneralDto>> SqliteStore::GeneralRows() {
  return AllRows(pool_, catalog::kGeneral, &catalog::General<Statement>);
}

std::vector<std::optional<Tarvo::Ad::AdDto>> SqliteStore::AdRows() {
  return AllRows(pool_, catalog::kAds, &catalog::Ad<Statement>);
}

std::vector<std::optional<Tarvo::IncentiveDto>> SqliteStore::IncentiveRows() {
  return AllRows(pool_, catalog::kIncentives, &catalog::Incentive<Statement>);
}

OnlineServers SqliteStore::Online() {
  auto db = pool_.Acquire();
  auto row = db->Prepare(catalog::kOnline);
  // An empty online table gives a default-built OnlineServers, not an error.
  if (!row.Step()) return {};
  return catalog::Online(row);
}

}  // namespace backend
