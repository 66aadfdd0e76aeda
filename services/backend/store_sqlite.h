// The embedded engine: one SQLite file that serves one back-end process.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/connection_pool.h"
#include "services/backend/store.h"

namespace backend {

class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& dbPath, const std::string& seedPath);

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

 private:
  void CreateSchema(Database& db);
  void SeedIfEmpty(Database& db, const std::string& seedPath);
  void SeedHouseAdsIfEmpty(Database& db, const std::string& seedPath);
  // One write statement, its values bound in order.
  template <class... Values>
  bool Insert(const std::vector<std::string_view>& users, std::string_view sql, const Values&... values);

  ConnectionPool pool_;
  // Writers queue here rather than in SQLite's busy handler, whose sleeps would add tens of
  // milliseconds under load; readers never wait for it.
  std::mutex write_;
};

}  // namespace backend
