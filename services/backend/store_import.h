// Moving over: a SQLite database copied whole into an empty PostgreSQL one, for an operator whose
// players outgrew one machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

struct ImportedTable {
  std::string table;
  int64_t rows = 0;
};

// Copies every table of the SQLite file into the PostgreSQL database, ids included, in one
// transaction: all of it lands or nothing does. Refuses (DatabaseError) a file that is missing or
// damaged and a database that already holds users or reports; the seeded settings of a database
// that was only started are replaced by the file's.
std::vector<ImportedTable> ImportSqlite(const std::string& sqlitePath, const std::string& pgAddress);

}  // namespace backend
