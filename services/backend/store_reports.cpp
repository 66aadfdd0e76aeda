/*
 * Writes the players' reports to SQLite, one INSERT per call. The methods share the write_ mutex
 * and the connection pool: each takes the mutex, then a connection, binds its values by number and
 * runs the statement. That order means a writer waiting for its turn holds no connection.
 */
#include "services/backend/store.h"

namespace backend {

// The same device may report its advertising id again after a reinstall; one row is enough.
void Store::InsertAdvertisingId(const std::string& advertisingId) {
  // The connection is declared after the lock, so it is released first when the method ends,
  // before the next writer can enter.
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO advertising_ids (advertising_id, insert_time) VALUES (?1, ?2)"
        " ON CONFLICT (advertising_id) DO NOTHING")
      .Bind(1, advertisingId)
      .Bind(2, UtcNow())
      .Run();
}

// UtcNow is read with the mutex already held, so insert_time is the time of writing and includes
// any wait.
void Store::InsertReferrer(const Referrer& r) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO install_referrers (generate_id, referrer, click, begin, insert_time)"
        " VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, r.generateId)
      .Bind(2, r.referrer)
      .Bind(3, r.click)
      .Bind(4, r.begin)
      .Bind(5, UtcNow())
      .Run();
}

// The braces in int64_t{f.type} let only a conversion that cannot lose a value compile.
void Store::InsertFeedback(const Feedback& f) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO feedback (generate_id, type, comment, app_ver, insert_time)"
        " VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, f.generateId)
      .Bind(2, int64_t{f.type})
      .Bind(3, f.comment)
      .Bind(4, f.appVer)
      .Bind(5, UtcNow())
      .Run();
}

// The bind numbers tie each value to its column, so a new column needs its name, its placeholder
// and its Bind changed together; one put in the middle shifts every later number.
void Store::InsertKifu(const Kifu& k) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO hst_kifu (generate_id, kifu, count50, drop_type, handicap, cpu_level,"
        " result, play_time, play_count, play_order, play_unique, net_play, app_ver, insert_time)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
      .Bind(1, k.generateId)
      .Bind(2, k.kifu)
      .Bind(3, k.count50)
      .Bind(4, int64_t{k.dropType})
      .Bind(5, int64_t{k.handicap})
      .Bind(6, int64_t{k.cpuLevel})
      .Bind(7, int64_t{k.result})
      .Bind(8, int64_t{k.playTime})
      .Bind(9, int64_t{k.playCount})
      .Bind(10, int64_t{k.playOrder})
      .Bind(11, int64_t{k.playUnique})
      .Bind(12, int64_t{k.netPlay})
      .Bind(13, int64_t{k.appVer})
      .Bind(14, UtcNow())
      .Run();
}

// The second id is bound as it comes, an empty one included, without a lookup here.
void Store::InsertNetPlay(const NetPlay& n) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO hst_net_play (generate_id_1, generate_id_2, friend, insert_time)"
        " VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, n.generateId1)
      .Bind(2, n.generateId2)
      .Bind(3, int64_t{n.friendMatch})
      .Bind(4, UtcNow())
      .Run();
}

// The ten numbers follow the column list, not the order of the fields in KnightTour.
void Store::InsertKnightTour(const KnightTour& t) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  db->Prepare(
        "INSERT INTO hst_knight_tour (generate_id, stage_no, total_move, move, matta, hint,"
        " result, play_time, app_ver, insert_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
      .Bind(1, t.generateId)
      .Bind(2, int64_t{t.stageNo})
      .Bind(3, int64_t{t.totalMove})
      .Bind(4, int64_t{t.move})
      .Bind(5, int64_t{t.matta})
      .Bind(6, int64_t{t.hint})
      .Bind(7, int64_t{t.result})
      .Bind(8, int64_t{t.playTime})
      .Bind(9, int64_t{t.appVer})
      .Bind(10, UtcNow())
      .Run();
}

}  // namespace backend
