/*
 * Serves the start-up lists from PostgreSQL. Each method runs its catalog query through Read, a
 * single repeatable statement, and passes the rows, wrapped as PgRow, to the mapping shared by
 * both engines.
 */
#include "services/backend/store_catalog_rows.h"
#include "services/backend/store_pg.h"

namespace backend {

namespace {

// A result row as the catalog mappings read it.
struct PgRow {
  // Borrowed, not copied: a PgRow is valid only while the result row it wraps is, which covers the
  // mapping call.
  const pqxx::row& row;
  // Converting a NULL throws, so columns read with Int must hold a value.
  int64_t Int(int column) const { return row[column].as<int64_t>(); }
  std::optional<std::string> Text(int column) const {
    if (row[column].is_null()) return std::nullopt;
    return row[column].as<std::string>();
  }
};

pqxx::result Read(PgStore& store, const char* sql) {
  return store.Once(PgStore::Repeat::Read, [sql](pqxx::transaction_base& tx) { return tx.exec(sql); });
}

template <class Dto>
std::vector<std::optional<Dto>> AllRows(const pqxx::result& rows, Dto (*map)(const PgRow&)) {
  std::vector<std::optional<Dto>> list;
  for (const auto& r : rows) list.emplace_back(map(PgRow{r}));
  return list;
}

}  // namespace

std::vector<std::optional<Tarvo::GeneralDto>> PgStore::GeneralRows() {
  return AllRows(Read(*this, catalog::kGeneral), &catalog::General<PgRow>);
}

std::vector<std::optional<Tarvo::Ad::AdDto>> PgStore::AdRows() {
  return AllRows(Read(*this, catalog::kAds), &catalog::Ad<PgRow>);
}

std::vector<std::optional<Tarvo::IncentiveDto>> PgStore::IncentiveRows() {
  return AllRows(Read(*this, catalog::kIncentives), &catalog::Incentive<PgRow>);
}

OnlineServers PgStore::Online() {
  pqxx::result rows = Read(*this, catalog::kOnline);
  // Without a row of id 1 the answer is a default OnlineServers.
  if (rows.empty()) return {};
  return catalog::Online(PgRow{rows[0]});
}

std::vector<std::optional<Tarvo::Ad::HouseAdDto>> PgStore::HouseAds() {
  std::vector<std::optional<Tarvo::Ad::HouseAdDto>> list;
  // A row the mapping rejects is skipped, so the list holds no empty entries.
  for (const auto& r : Read(*this, catalog::kHouseAds))
    if (auto row = catalog::HouseAd(PgRow{r})) list.emplace_back(std::move(row));
  return list;
}

}  // namespace backend
