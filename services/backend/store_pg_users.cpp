#include "services/backend/store_pg.h"
#include "services/backend/store_users_common.h"

namespace backend {

// The first day counts as a login day, so a new user gets the day's bonus.
Tarvo::UserJson PgStore::Register(const NewUser& user) {
  std::string now = UtcNow();
  std::string generateId = NewGenerateId();
  std::string publicId = NewPublicId();
  Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
    tx.exec_params(
        "INSERT INTO users (generate_id, public_id, language, app_ver, model, bonus_date, insert_time,"
        " update_time) VALUES ($1, $2, $3, $4, $5, $6, $7, $7)",
        generateId, publicId, PgText(user.language), PgText(user.appVer), PgText(user.model), UtcToday(), now);
    return true;
  });
  return UserReply(std::move(generateId), std::move(publicId), 1);
}

// The bonus goes to the first login of each UTC day. The row lock makes two simultaneous
// logins, through any processes, agree on which one got it: the second waits for the first and
// then reads the date it wrote.
std::optional<Tarvo::UserJson> PgStore::Login(const std::string& generateId, const std::string& appVer,
                                              const std::string& model) {
  if (generateId.empty()) return std::nullopt;
  std::string today = UtcToday();
  pqxx::result found;
  try {
    found = Once(Repeat::Write, [&](pqxx::transaction_base& tx) {
      return tx.exec_params(
          "WITH old AS (SELECT id, public_id, bonus_date FROM users WHERE generate_id = $1 FOR UPDATE)"
          " UPDATE users SET app_ver = $2, model = $3, bonus_date = $4, update_time = $5 FROM old"
          " WHERE users.id = old.id RETURNING old.public_id, old.bonus_date",
          PgText(generateId), PgText(appVer), PgText(model), today, UtcNow());
    });
  } catch (const pqxx::insufficient_resources& e) {
    // As on SQLite: a full disk must not keep players out, and the bonus waits for a login that
    // can record it.
    auto publicId = Once(Repeat::Read, [&](pqxx::transaction_base& tx) {
      return tx.exec_params("SELECT public_id FROM users WHERE generate_id = $1", PgText(generateId));
    });
    if (publicId.empty()) return std::nullopt;
    Log(std::string("login answered without its bookkeeping: ") + e.what());
    return UserReply(generateId, publicId[0][0].as<std::string>(), 0);
  }
  if (found.empty()) return std::nullopt;
  bool bonus = found[0][1].as<std::string>() != today;
  return UserReply(generateId, found[0][0].as<std::string>(), bonus ? 1 : 0);
}

// Deleting an account removes everything the user's id links to, not just the user row. The
// deletion waits for reports that hold the user's row lock; each later statement sees what they
// committed, so none of their rows outlives the user.
bool PgStore::DeleteUser(const std::string& generateId) {
  if (generateId.empty()) return false;
  return Transact([&](pqxx::work& tx) {
    if (tx.exec_params("DELETE FROM users WHERE generate_id = $1", PgText(generateId)).affected_rows() == 0)
      return false;
    for (const char* sql : {"DELETE FROM install_referrers WHERE generate_id = $1",
                            "DELETE FROM feedback WHERE generate_id = $1",
                            "DELETE FROM hst_kifu WHERE generate_id = $1",
                            "DELETE FROM hst_knight_tour WHERE generate_id = $1",
                            "DELETE FROM hst_net_play WHERE generate_id_1 = $1",
                            "DELETE FROM house_ad_events WHERE generate_id = $1",
                            "UPDATE hst_net_play SET generate_id_2 = '' WHERE generate_id_2 = $1"}) {
      tx.exec_params(sql, generateId);
    }
    return true;
  });
}

bool PgStore::UserExists(const std::string& generateId) {
  if (generateId.empty()) return false;
  return Once(Repeat::Read, [&](pqxx::transaction_base& tx) {
    return !tx.exec_params("SELECT 1 FROM users WHERE generate_id = $1", PgText(generateId)).empty();
  });
}

bool PgStore::LockUsers(pqxx::transaction_base& tx, const std::vector<std::string_view>& users) {
  for (std::string_view user : users) {
    if (tx.exec_params("SELECT 1 FROM users WHERE generate_id = $1 FOR SHARE", PgText(std::string(user))).empty())
      return false;
  }
  return true;
}

}  // namespace backend
