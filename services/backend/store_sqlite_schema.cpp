/*
 * Brings a SQLite file to a usable state when the store is constructed, and counts rows by table
 * name. The constructor checks the file, creates the missing tables, then seeds the main tables
 * and the house ads separately, each in its own transaction. A DatabaseError in any of these steps
 * leaves the constructor, so no store exists on a file that failed them. An empty seed path skips
 * both seeds.
 */
#include "services/backend/data_path.h"
#include "services/backend/store_seed.h"
#include "services/backend/store_sqlite.h"
#include "services/backend/store_tables.h"

namespace backend {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id TEXT NOT NULL UNIQUE,
  public_id TEXT NOT NULL UNIQUE,
  language TEXT NOT NULL,
  app_ver TEXT NOT NULL,
  model TEXT NOT NULL,
  referrer_type INTEGER NOT NULL DEFAULT 0,
  bonus_date TEXT NOT NULL,
  insert_time TEXT NOT NULL,
  update_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS general (
  id INTEGER PRIMARY KEY,
  active INTEGER NOT NULL DEFAULT 1,
  int1 INTEGER NOT NULL DEFAULT 0, int2 INTEGER NOT NULL DEFAULT 0,
  int3 INTEGER NOT NULL DEFAULT 0, int4 INTEGER NOT NULL DEFAULT 0,
  int5 INTEGER NOT NULL DEFAULT 0,
  string1 TEXT, string2 TEXT, string3 TEXT, string4 TEXT, string5 TEXT
);
CREATE TABLE IF NOT EXISTS ad (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  spot INTEGER NOT NULL,
  type INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1,
  percent INTEGER NOT NULL DEFAULT 100,
  reward INTEGER NOT NULL DEFAULT 0,
  language TEXT
);
CREATE TABLE IF NOT EXISTS incentive (
  id INTEGER PRIMARY KEY,
  spot INTEGER NOT NULL,
  active INTEGER NOT NULL DEFAULT 1,
  language TEXT,
  first_view INTEGER NOT NULL DEFAULT 0,
  last INTEGER NOT NULL DEFAULT 0,
  interval INTEGER NOT NULL DEFAULT 0,
  incentive_type INTEGER NOT NULL DEFAULT 0,
  incentive_volume INTEGER NOT NULL DEFAULT 0,
  title TEXT, message TEXT, text_ok TEXT, text_ng TEXT, url TEXT,
  start_time TEXT, end_time TEXT,
  image_name TEXT, app_ver TEXT
);
CREATE TABLE IF NOT EXISTS online (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  server_no INTEGER NOT NULL,
  friend_server_no INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS house_ads (
  id INTEGER PRIMARY KEY,
  format INTEGER NOT NULL CHECK (format BETWEEN 0 AND 3),
  active INTEGER NOT NULL DEFAULT 1,
  language TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  background_color TEXT,
  text_color TEXT,
  image_name TEXT,
  click_url TEXT NOT NULL CHECK (click_url LIKE 'http://%' OR click_url LIKE 'https://%'),
  reward_seconds INTEGER NOT NULL DEFAULT 0 CHECK (reward_seconds >= 0)
);
CREATE TABLE IF NOT EXISTS house_ad_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  creative_id INTEGER NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('impression', 'click')),
  generate_id TEXT,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS advertising_ids (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  advertising_id TEXT NOT NULL UNIQUE,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS install_referrers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id TEXT NOT NULL,
  referrer TEXT NOT NULL,
  click INTEGER NOT NULL,
  begin INTEGER NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id TEXT NOT NULL,
  type INTEGER NOT NULL,
  comment TEXT NOT NULL,
  app_ver TEXT NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS hst_kifu (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id TEXT NOT NULL,
  kifu TEXT NOT NULL,
  count50 TEXT NOT NULL,
  drop_type INTEGER NOT NULL,
  handicap INTEGER NOT NULL,
  cpu_level INTEGER NOT NULL,
  result INTEGER NOT NULL,
  play_time INTEGER NOT NULL,
  play_count INTEGER NOT NULL,
  play_order INTEGER NOT NULL,
  play_unique INTEGER NOT NULL,
  net_play INTEGER NOT NULL,
  app_ver INTEGER NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS hst_net_play (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id_1 TEXT NOT NULL,
  generate_id_2 TEXT NOT NULL,
  friend INTEGER NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS hst_knight_tour (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  generate_id TEXT NOT NULL,
  stage_no INTEGER NOT NULL,
  total_move INTEGER NOT NULL,
  move INTEGER NOT NULL,
  matta INTEGER NOT NULL,
  hint INTEGER NOT NULL,
  result INTEGER NOT NULL,
  play_time INTEGER NOT NULL,
  app_ver INTEGER NOT NULL,
  insert_time TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS analytics_hits (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  v TEXT NOT NULL,
  t TEXT NOT NULL,
  tid TEXT NOT NULL,
  cid TEXT NOT NULL,
  ul TEXT, sr TEXT, an TEXT, a TEXT, aid TEXT, av TEXT,
  cd TEXT, ec TEXT, ea TEXT,
  query TEXT NOT NULL,
  insert_time TEXT NOT NULL
);
)sql";


// A damaged file would fail requests one by one in ways that look like the client's fault;
// refusing to start says what is wrong while the last backup is still useful.
void CheckIntegrity(ConnectionPool& pool, const std::string& path) {
  // Holds either the first line of the check's answer or the text of the exception, so that both
  // kinds of failure end in the one throw at the bottom.
  std::string verdict;
  try {
    auto db = pool.Acquire();
    auto check = db->Prepare("PRAGMA quick_check");
    verdict = check.Step() ? check.Text(0).value_or("") : "no answer";
    // quick_check answers with the single row "ok" for a sound file and with descriptions of the
    // problems otherwise, so any other text counts as damage.
    if (verdict == "ok") return;
  } catch (const DatabaseError& e) {
    // A folder that cannot be written can make SQLite fail on a perfectly good file. Testing for
    // it first keeps the operator from being told to restore a backup when only the permissions
    // are wrong.
    if (auto reason = FolderUnwritable(path)) {
      throw DatabaseError("cannot write in the database folder of " + path + " (" + *reason +
                          "); not starting. Make the folder writable, or give another --db.");
    }
    verdict = e.what();
  }
  throw DatabaseError("the database " + path + " is damaged or unreadable (" + verdict +
                      "); not starting. Restore it from a backup, or move it aside to start empty.");
}

}  // namespace

SqliteStore::SqliteStore(const std::string& dbPath, const std::string& seedPath) : pool_(dbPath) {
  // The check comes before anything is written to the file, and the schema before the seeds, which
  // count rows in its tables. The writers' lock is not needed here, as no other thread can use the
  // store until its constructor ends.
  CheckIntegrity(pool_, dbPath);
  auto db = pool_.Acquire();
  CreateSchema(*db);
  if (!seedPath.empty()) {
    SeedIfEmpty(*db, seedPath);
    SeedHouseAdsIfEmpty(*db, seedPath);
  }
}

void SqliteStore::CreateSchema(Database& db) {
  Transaction tx(db);
  // One transaction covers the whole script, so a failure halfway does not commit a partial set of
  // tables.
  db.ExecScript(kSchema);
  tx.Commit();
}

void SqliteStore::SeedIfEmpty(Database& db, const std::string& seedPath) {
  Transaction tx(db);
  // A single row in any of the four tables skips the whole main seed. If general was emptied but
  // ad still has 3 rows, nothing is seeded and general stays empty.
  for (const char* table : kMainSeedTables) {
    auto count = db.Prepare(std::string("SELECT COUNT(*) FROM ") + table);
    count.Step();
    if (count.Int(0) != 0) return;
  }
  // The script runs inside the open transaction, so it must not contain a BEGIN of its own: SQLite
  // does not nest them. An unreadable file throws here, before Commit.
  db.ExecScript(ReadSeed(seedPath));
  tx.Commit();
}

// Apart from the main seed, so that it also fills a database whose other tables were seeded
// (or edited) before house ads existed. A custom main seed without a house-ad seed beside it
// simply serves no creatives.
void SqliteStore::SeedHouseAdsIfEmpty(Database& db, const std::string& seedPath) {
  // The path is looked up before the transaction opens, so a missing script costs no database
  // work.
  auto path = HouseAdSeedPath(seedPath);
  if (!path) return;
  Transaction tx(db);
  auto count = db.Prepare("SELECT COUNT(*) FROM house_ads");
  count.Step();
  // The count is taken in the same transaction as the script. Any existing creative, even an
  // inactive one, is enough to leave the table alone.
  if (count.Int(0) != 0) return;
  db.ExecScript(ReadSeed(*path));
  tx.Commit();
}

int64_t SqliteStore::Count(const std::string& table) {
  // SQL cannot bind a table name as a parameter, so it has to be joined into the text. Only the
  // name from the table list is joined, never the caller's string.
  const StoredTable* known = FindStoredTable(table);
  if (!known) throw DatabaseError("unknown table " + table);
  auto db = pool_.Acquire();
  auto count = db->Prepare(std::string("SELECT COUNT(*) FROM ") + known->name);
  // COUNT(*) without grouping returns exactly one row, even for an empty table, so the result of
  // Step needs no test.
  count.Step();
  return count.Int(0);
}

}  // namespace backend
