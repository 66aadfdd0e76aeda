#include "services/backend/store_sqlite.h"
#include "services/backend/store_users_common.h"

namespace backend {

// The first day counts as a login day, so a new user gets the day's bonus.
Tarvo::UserJson SqliteStore::Register(const NewUser& user) {
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  std::string now = UtcNow();
  std::string generateId = NewGenerateId();
  std::string publicId = NewPublicId();
  db->Prepare(
        "INSERT INTO users (generate_id, public_id, language, app_ver, model, bonus_date,"
        " insert_time, update_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)")
      .Bind(1, generateId)
      .Bind(2, publicId)
      .Bind(3, user.language)
      .Bind(4, user.appVer)
      .Bind(5, user.model)
      .Bind(6, UtcToday())
      .Bind(7, now)
      .Run();
  return UserReply(std::move(generateId), std::move(publicId), 1);
}

// The bonus goes to the first login of each UTC day; the conditional update makes two
// simultaneous logins agree on which one got it.
std::optional<Tarvo::UserJson> SqliteStore::Login(const std::string& generateId,
                                            const std::string& appVer, const std::string& model) {
  if (generateId.empty()) return std::nullopt;
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  try {
    Transaction tx(*db);
    std::string today = UtcToday();
    auto find = db->Prepare("SELECT public_id, bonus_date FROM users WHERE generate_id = ?1");
    find.Bind(1, generateId);
    if (!find.Step()) return std::nullopt;
    std::string publicId = find.Text(0).value_or("");
    bool bonus = find.Text(1).value_or("") != today;
    db->Prepare(
          "UPDATE users SET app_ver = ?2, model = ?3, bonus_date = ?4, update_time = ?5"
          " WHERE generate_id = ?1")
        .Bind(1, generateId)
        .Bind(2, appVer)
        .Bind(3, model)
        .Bind(4, today)
        .Bind(5, UtcNow())
        .Run();
    tx.Commit();
    return UserReply(generateId, std::move(publicId), bonus ? 1 : 0);
  } catch (const DatabaseError& e) {
    // A login is a read; only its bookkeeping failed to write (a full disk, most likely), and that
    // must not keep players out. The bonus waits for a login that can record it, or every login of
    // the day would grant it again.
    auto find = db->Prepare("SELECT public_id FROM users WHERE generate_id = ?1");
    find.Bind(1, generateId);
    if (!find.Step()) return std::nullopt;
    Log(std::string("login answered without its bookkeeping: ") + e.what());
    return UserReply(generateId, find.Text(0).value_or(""), 0);
  }
}

// Deleting an account removes everything the user's id links to, not just the user row.
bool SqliteStore::DeleteUser(const std::string& generateId) {
  if (generateId.empty()) return false;
  std::lock_guard lock(write_);
  auto db = pool_.Acquire();
  Transaction tx(*db);
  db->Prepare("DELETE FROM users WHERE generate_id = ?1").Bind(1, generateId).Run();
  if (db->Changes() == 0) return false;
  for (const char* sql : {"DELETE FROM install_referrers WHERE generate_id = ?1",
                          "DELETE FROM feedback WHERE generate_id = ?1",
                          "DELETE FROM hst_kifu WHERE generate_id = ?1",
                          "DELETE FROM hst_knight_tour WHERE generate_id = ?1",
                          "DELETE FROM hst_net_play WHERE generate_id_1 = ?1",
                          "DELETE FROM house_ad_events WHERE generate_id = ?1"}) {
    db->Prepare(sql).Bind(1, generateId).Run();
  }
  db->Prepare("UPDATE hst_net_play SET generate_id_2 = '' WHERE generate_id_2 = ?1")
      .Bind(1, generateId)
      .Run();
  tx.Commit();
  return true;
}

bool SqliteStore::UserExists(const std::string& generateId) {
  if (generateId.empty()) return false;
  auto db = pool_.Acquire();
  auto find = db->Prepare("SELECT 1 FROM users WHERE generate_id = ?1");
  find.Bind(1, generateId);
  return find.Step();
}

}  // namespace backend
