// What `--db` names: a PostgreSQL connection string or the path of a SQLite file.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// True for a PostgreSQL URI ("postgresql://..." or "postgres://...") or a keyword/value
// connection string ("host=db1 dbname=chess ..."); anything else is a file path.
bool IsPostgresAddress(std::string_view db);

// The address with any password replaced by "***", for messages and logs.
std::string RedactedAddress(std::string_view db);

}  // namespace backend
