// The shared engine: one PostgreSQL database that several back-end processes serve at once.
// Row locks, not a process's mutex, keep a report from landing after its user's deletion, so
// the promise holds across processes.
#pragma once

#include <pqxx/pqxx>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/backend/pg_pool.h"
#include "services/backend/store.h"

namespace backend {

class PgStore final : public Store {
 public:
  // Connections per process: four back-ends together stay inside a server's default of 100.
  static constexpr size_t kConnections = 24;

  PgStore(const std::string& address, const std::string& seedPath);
  // Makes the schema only, never seeds: for an import, whose file brings its own settings.
  explicit PgStore(const std::string& address);

  Tarvo::UserJson Register(const NewUser& user) override;
  std::optional<Tarvo::UserJson> Login(const std::string& generateId, const std::string& appVer,
                                       const std::string& model) override;
  bool DeleteUser(const std::string& generateId) override;
  bool UserExists(const std::string& generateId) override;

  std::vector<std::optional<Tarvo::GeneralDto>> GeneralRows() override;
  std::vector<std::optional<Tarvo::Ad::AdDto>> AdRows() override;
  std::vector<std::optional<Tarvo::IncentiveDto>> IncentiveRows() override;
  OnlineServers Online() override;
  std::vector<std::optional<Tarvo::Ad::HouseAdDto>> HouseAds() override;

  void InsertAdvertisingId(const std::string& advertisingId) override;
  bool InsertReferrer(const Referrer& referrer) override;
  bool InsertFeedback(const Feedback& feedback) override;
  bool InsertKifu(const Kifu& kifu) override;
  bool InsertNetPlay(const NetPlay& netPlay) override;
  bool InsertKnightTour(const KnightTour& tour) override;
  HouseAdEventResult InsertHouseAdEvent(const HouseAdEvent& event) override;
  void InsertAnalyticsHit(const AnalyticsHit& hit) override;
  std::vector<AnalyticsHit> AnalyticsHits() override;

  int64_t Count(const std::string& table) override;

  // Runs `work` in one read-committed transaction and commits it. A transaction that failed
  // before its commit (a dropped connection, a serialization failure or a deadlock) has written
  // nothing, so it runs again on a fresh connection; one whose commit may or may not have
  // landed is not repeated, and fails.
  template <class Work>
  auto Transact(Work&& work);

  // One statement on its own, committed as it runs: atomic by itself, and one round trip where
  // a transaction takes three. A read that meets a dropped connection runs again; a write whose
  // connection dropped mid-statement may have landed, so it is not repeated, and fails.
  enum class Repeat { Read, Write };
  template <class Work>
  auto Once(Repeat repeat, Work&& work);

 private:
  template <class Tx, class Work>
  auto Attempt(bool repeatOnDrop, Work&& work);
  void Open(const std::string* seedPath);
  // A first connection, or a DatabaseError that says what to check.
  PgPool::Lease Reach();
  // The users must exist, locked against deletion until the transaction ends.
  static bool LockUsers(pqxx::transaction_base& tx, const std::vector<std::string_view>& users);

  std::string address_;  // redacted, for messages
  PgPool pool_;
};

// PostgreSQL text ends at a NUL byte and must be valid UTF-8; a value that is neither would be
// cut short or refused by the server, so it is refused here as bad input (FormError).
const std::string& PgText(const std::string& text);

namespace pg_detail {
[[noreturn]] void RethrowAsInput(const pqxx::data_exception& e);
}

// One unit of work on a pooled connection, run again on a fresh one after what cannot have
// written anything: a serialization failure or deadlock, and a dropped connection where
// repeatOnDrop says the work is safe to repeat. Work whose end may or may not have landed (a
// commit in doubt, a statement whose completion is unknown) is never repeated.
template <class Tx, class Work>
auto PgStore::Attempt(bool repeatOnDrop, Work&& work) {
  constexpr int kAttempts = 4;
  for (int attempt = 1;; ++attempt) {
    auto lease = pool_.Acquire();
    try {
      Tx tx(*lease);
      auto result = work(tx);
      tx.commit();
      return result;
    } catch (const pqxx::in_doubt_error&) {
      lease.Discard();
      throw;
    } catch (const pqxx::statement_completion_unknown&) {
      lease.Discard();
      throw;
    } catch (const pqxx::broken_connection&) {
      lease.Discard();
      pool_.DropIdle();
      if (!repeatOnDrop || attempt == kAttempts) throw;
    } catch (const pqxx::transaction_rollback&) {
      if (attempt == kAttempts) throw;
    } catch (const pqxx::data_exception& e) {
      pg_detail::RethrowAsInput(e);
    }
  }
}

// A transaction dropped before its commit has written nothing.
template <class Work>
auto PgStore::Transact(Work&& work) {
  return Attempt<pqxx::work>(true, std::forward<Work>(work));
}

// A nontransaction's commit does nothing: each statement committed as it ran.
template <class Work>
auto PgStore::Once(Repeat repeat, Work&& work) {
  return Attempt<pqxx::nontransaction>(repeat == Repeat::Read, std::forward<Work>(work));
}

}  // namespace backend
