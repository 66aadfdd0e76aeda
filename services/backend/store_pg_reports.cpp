#include "services/backend/store_pg.h"

namespace backend {

// Every report is one INSERT whose values bind in order as $1, $2, and so on, after its users
// were found and locked in the same transaction (see DeleteUser).

// The same device may report its advertising id again after a reinstall; one row is enough.
void PgStore::InsertAdvertisingId(const std::string& advertisingId) {
  Transact([&](pqxx::work& tx) {
    tx.exec_params("INSERT INTO advertising_ids (advertising_id, insert_time) VALUES ($1, $2)"
                   " ON CONFLICT (advertising_id) DO NOTHING",
                   PgText(advertisingId), UtcNow());
    return true;
  });
}

bool PgStore::InsertReferrer(const Referrer& r) {
  return Transact([&](pqxx::work& tx) {
    if (!LockUsers(tx, {r.generateId})) return false;
    tx.exec_params("INSERT INTO install_referrers (generate_id, referrer, click, begin, insert_time)"
                   " VALUES ($1, $2, $3, $4, $5)",
                   r.generateId, PgText(r.referrer), r.click, r.begin, UtcNow());
    return true;
  });
}

bool PgStore::InsertFeedback(const Feedback& f) {
  return Transact([&](pqxx::work& tx) {
    if (!LockUsers(tx, {f.generateId})) return false;
    tx.exec_params("INSERT INTO feedback (generate_id, type, comment, app_ver, insert_time)"
                   " VALUES ($1, $2, $3, $4, $5)",
                   f.generateId, f.type, PgText(f.comment), PgText(f.appVer), UtcNow());
    return true;
  });
}

bool PgStore::InsertKifu(const Kifu& k) {
  return Transact([&](pqxx::work& tx) {
    if (!LockUsers(tx, {k.generateId})) return false;
    tx.exec_params("INSERT INTO hst_kifu (generate_id, kifu, count50, drop_type, handicap, cpu_level, result,"
                   " play_time, play_count, play_order, play_unique, net_play, app_ver, insert_time)"
                   " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
                   k.generateId, PgText(k.kifu), PgText(k.count50), k.dropType, k.handicap, k.cpuLevel, k.result,
                   k.playTime, k.playCount, k.playOrder, k.playUnique, k.netPlay, k.appVer, UtcNow());
    return true;
  });
}

// The opponent's id is unknown to the game and may be empty; a given one must exist.
bool PgStore::InsertNetPlay(const NetPlay& n) {
  std::vector<std::string_view> users{n.generateId1};
  if (!n.generateId2.empty()) users.push_back(n.generateId2);
  return Transact([&](pqxx::work& tx) {
    if (!LockUsers(tx, users)) return false;
    tx.exec_params("INSERT INTO hst_net_play (generate_id_1, generate_id_2, friend, insert_time)"
                   " VALUES ($1, $2, $3, $4)",
                   n.generateId1, n.generateId2, n.friendMatch, UtcNow());
    return true;
  });
}

bool PgStore::InsertKnightTour(const KnightTour& t) {
  return Transact([&](pqxx::work& tx) {
    if (!LockUsers(tx, {t.generateId})) return false;
    tx.exec_params("INSERT INTO hst_knight_tour (generate_id, stage_no, total_move, move, matta, hint, result,"
                   " play_time, app_ver, insert_time) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                   t.generateId, t.stageNo, t.totalMove, t.move, t.matta, t.hint, t.result, t.playTime, t.appVer,
                   UtcNow());
    return true;
  });
}

}  // namespace backend
