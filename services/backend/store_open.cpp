/*
 * Picks the storage engine from the address: PostgreSQL addresses open a PgStore, anything else
 * goes to SqliteStore as given.
 */
#include "services/backend/database_address.h"
#include "services/backend/store_pg.h"
#include "services/backend/store_sqlite.h"

namespace backend {

std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& seedPath) {
  if (IsPostgresAddress(db)) return std::make_unique<PgStore>(db, seedPath);
  return std::make_unique<SqliteStore>(db, seedPath);
}

}  // namespace backend
