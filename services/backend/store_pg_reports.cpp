#include "services/backend/store_pg.h"

namespace backend {

// Every report is one INSERT ... SELECT from its users' rows, its values bound in order as $1,
// $2, and so on: it writes a row only if the users exist, and holds their row locks until it
// has committed, so a deletion waits for it and then removes what it wrote (see DeleteUser). A
// deleted user's report finds no row and writes nothing.

namespace {

bool Wrote(const pqxx::result& result) { return result.affected_rows() == 1; }

}  // namespace

// The same device may report its advertising id again after a reinstall; one row is enough.
void PgStore::InsertAdvertisingId(const std::string& advertisingId) {
  Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params("INSERT INTO advertising_ids (advertising_id, insert_time) VALUES ($1, $2)"
                          " ON CONFLICT (advertising_id) DO NOTHING",
                          PgText(advertisingId), UtcNow());
  });
}

bool PgStore::InsertReferrer(const Referrer& r) {
  return Wrote(Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params("INSERT INTO install_referrers (generate_id, referrer, click, begin, insert_time)"
                          " SELECT $1, $2, $3, $4, $5 FROM users WHERE generate_id = $1 FOR SHARE",
                          PgText(r.generateId), PgText(r.referrer), r.click, r.begin, UtcNow());
  }));
}

bool PgStore::InsertFeedback(const Feedback& f) {
  return Wrote(Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params("INSERT INTO feedback (generate_id, type, comment, app_ver, insert_time)"
                          " SELECT $1, $2, $3, $4, $5 FROM users WHERE generate_id = $1 FOR SHARE",
                          PgText(f.generateId), f.type, PgText(f.comment), PgText(f.appVer), UtcNow());
  }));
}

bool PgStore::InsertKifu(const Kifu& k) {
  return Wrote(Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params(
        "INSERT INTO hst_kifu (generate_id, kifu, count50, drop_type, handicap, cpu_level, result, play_time,"
        " play_count, play_order, play_unique, net_play, app_ver, insert_time)"
        " SELECT $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14 FROM users WHERE generate_id = $1"
        " FOR SHARE",
        PgText(k.generateId), PgText(k.kifu), PgText(k.count50), k.dropType, k.handicap, k.cpuLevel, k.result,
        k.playTime, k.playCount, k.playOrder, k.playUnique, k.netPlay, k.appVer, UtcNow());
  }));
}

// The opponent's id is unknown to the game and may be empty; a given one must exist.
bool PgStore::InsertNetPlay(const NetPlay& n) {
  return Wrote(Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    if (n.generateId2.empty()) {
      return tx.exec_params("INSERT INTO hst_net_play (generate_id_1, generate_id_2, friend, insert_time)"
                            " SELECT $1, '', $2, $3 FROM users WHERE generate_id = $1 FOR SHARE",
                            PgText(n.generateId1), n.friendMatch, UtcNow());
    }
    return tx.exec_params("INSERT INTO hst_net_play (generate_id_1, generate_id_2, friend, insert_time)"
                          " SELECT $1, $2, $3, $4 FROM users one, users two"
                          " WHERE one.generate_id = $1 AND two.generate_id = $2 FOR SHARE",
                          PgText(n.generateId1), PgText(n.generateId2), n.friendMatch, UtcNow());
  }));
}

bool PgStore::InsertKnightTour(const KnightTour& t) {
  return Wrote(Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    return tx.exec_params("INSERT INTO hst_knight_tour (generate_id, stage_no, total_move, move, matta, hint, result,"
                          " play_time, app_ver, insert_time)"
                          " SELECT $1, $2, $3, $4, $5, $6, $7, $8, $9, $10 FROM users WHERE generate_id = $1"
                          " FOR SHARE",
                          PgText(t.generateId), t.stageNo, t.totalMove, t.move, t.matta, t.hint, t.result,
                          t.playTime, t.appVer, UtcNow());
  }));
}

}  // namespace backend
