#include "services/backend/store_sqlite.h"

namespace backend {

// Every report is one INSERT whose values bind in order as ?1, ?2, and so on. The users it
// belongs to are checked in the same transaction, under the same lock as a deletion, so a
// report that raced a deletion is refused rather than written after it.
template <class... Values>
bool SqliteStore::Insert(const std::vector<std::string_view>& users, std::string_view sql,
                   const Values&... values) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  Transaction tx(*db);
  for (std::string_view user : users) {
    auto find = db->Prepare("SELECT 1 FROM users WHERE generate_id = ?1");
    find.Bind(1, std::string(user));
    if (!find.Step()) return false;
  }
  Statement statement = db->Prepare(sql);
  int index = 0;
  (statement.Bind(++index, values), ...);
  statement.Run();
  tx.Commit();
  return true;
}

// The same device may report its advertising id again after a reinstall; one row is enough.
void SqliteStore::InsertAdvertisingId(const std::string& advertisingId) {
  Insert({}, "INSERT INTO advertising_ids (advertising_id, insert_time) VALUES (?1, ?2)"
         " ON CONFLICT (advertising_id) DO NOTHING",
         advertisingId, UtcNow());
}

bool SqliteStore::InsertReferrer(const Referrer& r) {
  return Insert({r.generateId},
                "INSERT INTO install_referrers (generate_id, referrer, click, begin, insert_time)"
                " VALUES (?1, ?2, ?3, ?4, ?5)",
                r.generateId, r.referrer, r.click, r.begin, UtcNow());
}

bool SqliteStore::InsertFeedback(const Feedback& f) {
  return Insert({f.generateId},
                "INSERT INTO feedback (generate_id, type, comment, app_ver, insert_time)"
                " VALUES (?1, ?2, ?3, ?4, ?5)",
                f.generateId, int64_t{f.type}, f.comment, f.appVer, UtcNow());
}

bool SqliteStore::InsertKifu(const Kifu& k) {
  return Insert({k.generateId},
                "INSERT INTO hst_kifu (generate_id, kifu, count50, drop_type, handicap, cpu_level,"
                " result, play_time, play_count, play_order, play_unique, net_play, app_ver, insert_time)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                k.generateId, k.kifu, k.count50, int64_t{k.dropType}, int64_t{k.handicap},
                int64_t{k.cpuLevel}, int64_t{k.result}, int64_t{k.playTime}, int64_t{k.playCount},
                int64_t{k.playOrder}, int64_t{k.playUnique}, int64_t{k.netPlay}, int64_t{k.appVer},
                UtcNow());
}

// The opponent's id is unknown to the game and may be empty; a given one must exist.
bool SqliteStore::InsertNetPlay(const NetPlay& n) {
  std::vector<std::string_view> users{n.generateId1};
  if (!n.generateId2.empty()) users.push_back(n.generateId2);
  return Insert(users,
                "INSERT INTO hst_net_play (generate_id_1, generate_id_2, friend, insert_time)"
                " VALUES (?1, ?2, ?3, ?4)",
                n.generateId1, n.generateId2, int64_t{n.friendMatch}, UtcNow());
}

bool SqliteStore::InsertKnightTour(const KnightTour& t) {
  return Insert({t.generateId},
                "INSERT INTO hst_knight_tour (generate_id, stage_no, total_move, move, matta, hint,"
                " result, play_time, app_ver, insert_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                t.generateId, int64_t{t.stageNo}, int64_t{t.totalMove}, int64_t{t.move}, int64_t{t.matta},
                int64_t{t.hint}, int64_t{t.result}, int64_t{t.playTime}, int64_t{t.appVer}, UtcNow());
}

}  // namespace backend
