/*
 * Copies a SQLite database into PostgreSQL in one transaction. The source is opened and checked
 * before the target is reached; then the target's tables are locked, searched for existing data
 * and filled. The list kStoredTables drives the lock, the search and the copy alike, so a table
 * added there joins all three.
 */
#include "services/backend/store_import.h"

#include <filesystem>

#include "services/backend/database.h"
#include "services/backend/database_address.h"
#include "services/backend/store_pg.h"
#include "services/backend/store_tables.h"

namespace backend {

namespace {

// A missing file is refused outside the try, so its message stays as it is; a failed open or check
// is caught below and wrapped with the path.
std::unique_ptr<Database> OpenSource(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw DatabaseError("no SQLite database at " + path + "; nothing imported.");
  try {
    auto db = std::make_unique<Database>(path, Database::Mode::ReadOnly);
    auto check = db->Prepare("PRAGMA quick_check");
    std::string verdict = check.Step() ? check.Text(0).value_or("") : "no answer";
    if (verdict != "ok") throw DatabaseError(verdict);
    return db;
  } catch (const DatabaseError& e) {
    throw DatabaseError("the SQLite database " + path + " is damaged or unreadable (" + e.what() +
                        "); nothing imported. Restore it from a backup first.");
  }
}

bool HasTable(Database& db, const char* name) {
  auto find = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  find.Bind(1, std::string_view(name));
  return find.Step();
}

// What a back-end that ran on the database has written, as the refusal's reason; empty when
// there is nothing but seeded settings.
std::string WhatIsThere(pqxx::work& tx) {
  std::string found;
  for (const StoredTable& table : kStoredTables) {
    if (table.seeded) continue;
    auto rows = tx.exec1(std::string("SELECT COUNT(*) FROM ") + table.name)[0].as<int64_t>();
    if (rows > 0) found += (found.empty() ? "" : ", ") + std::to_string(rows) + " " + table.name;
  }
  return found;
}

// A list has one more column than it has commas: "a, b, c" has two, so count ends at 3 and the
// result is "$1, $2, $3".
std::string Placeholders(const char* columns) {
  std::string list;
  int count = 1;
  for (const char* c = columns; *c; ++c) count += *c == ',';
  for (int i = 1; i <= count; ++i) list += (i > 1 ? ", $" : "$") + std::to_string(i);
  return list;
}

// A table the file lacks counts as 0 rows. The false given to setval makes the next id exactly the
// computed one: a highest copied id of 41 gives 42, an empty table 1.
int64_t CopyTable(Database& source, pqxx::work& tx, const StoredTable& table) {
  if (!HasTable(source, table.name)) return 0;
  const std::string statement = std::string("import_") + table.name;
  tx.conn().prepare(statement, std::string("INSERT INTO ") + table.name + " (" + table.columns + ") VALUES (" +
                                   Placeholders(table.columns) + ")");
  auto rows = source.Prepare(std::string("SELECT ") + table.columns + " FROM " + table.name + " ORDER BY id");
  int64_t copied = 0;
  std::vector<std::optional<std::string>> values;
  std::vector<const char*> params;
  while (rows.Step()) {
    values.clear();
    params.clear();
    for (int i = 0; i < rows.Columns(); ++i) values.push_back(rows.Text(i));
    // These pointers reach into the strings of values, so values is filled completely first:
    // growing it later could move them. A null pointer is sent as SQL NULL.
    for (const auto& value : values) params.push_back(value ? PgText(*value).c_str() : nullptr);
    tx.exec_prepared(statement, pqxx::prepare::make_dynamic_params(params));
    ++copied;
  }
  tx.conn().unprepare(statement);
  // The identities go on after the copied ids, so new rows never collide with them.
  tx.exec(std::string("SELECT setval(pg_get_serial_sequence('") + table.name + "', 'id'), COALESCE(MAX(id), 0) + 1,"
          " false) FROM " + table.name + " WHERE pg_get_serial_sequence('" + table.name + "', 'id') IS NOT NULL");
  return copied;
}

}  // namespace

std::vector<ImportedTable> ImportSqlite(const std::string& sqlitePath, const std::string& pgAddress) {
  auto source = OpenSource(sqlitePath);
  PgStore target(pgAddress);
  return target.Transact([&](pqxx::work& tx) {
    // Back-ends already serving the database wait until the copy is in, or refused.
    std::string tables;
    for (const StoredTable& table : kStoredTables) tables += (tables.empty() ? "" : ", ") + std::string(table.name);
    // The lock comes before the count; otherwise a user could register between the check and the
    // copy.
    tx.exec("LOCK TABLE " + tables + " IN EXCLUSIVE MODE");
    std::string there = WhatIsThere(tx);
    if (!there.empty()) {
      throw DatabaseError("the PostgreSQL database " + RedactedAddress(pgAddress) + " already holds " + there +
                          "; nothing imported. Import into an empty database.");
    }
    // Transact may run this callback again, so the list is built inside it and starts empty on
    // each run.
    std::vector<ImportedTable> imported;
    for (const StoredTable& table : kStoredTables) {
      if (table.seeded) tx.exec(std::string("DELETE FROM ") + table.name);
      imported.push_back({table.name, CopyTable(*source, tx, table)});
    }
    return imported;
  });
}

}  // namespace backend
