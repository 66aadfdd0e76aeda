// Everything the back-end keeps, behind one object that request threads share. Each call
// takes its own pooled connection, so concurrent requests never share a statement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/backend/store_error.h"
#include "servicekit/records/records.h"

namespace backend {

struct NewUser {
  std::string language;
  std::string appVer;
  std::string model;
};

struct Kifu {
  std::string generateId;
  std::string kifu;
  std::string count50;
  int32_t dropType = 0;
  int32_t handicap = 0;
  int32_t cpuLevel = 0;
  int32_t result = 0;
  int32_t playTime = 0;
  int32_t playCount = 0;
  int32_t playOrder = 0;
  int32_t playUnique = 0;
  int32_t netPlay = 0;
  int32_t appVer = 0;
};

struct NetPlay {
  std::string generateId1;
  std::string generateId2;
  int32_t friendMatch = 0;
};

struct KnightTour {
  std::string generateId;
  int32_t stageNo = 0;
  int32_t totalMove = 0;
  int32_t move = 0;
  int32_t matta = 0;
  int32_t hint = 0;
  int32_t result = 0;
  int32_t playTime = 0;
  int32_t appVer = 0;
};

struct Referrer {
  std::string generateId;
  std::string referrer;
  int64_t click = 0;
  int64_t begin = 0;
};

struct Feedback {
  std::string generateId;
  int32_t type = 0;
  std::string comment;
  std::string appVer;
};

// One impression or click of a house-ad creative; the user is optional (an ad may show before
// the game has registered).
struct HouseAdEvent {
  int32_t creativeId = 0;
  std::string kind;  // "impression" or "click"
  std::string generateId;
};

// One analytics hit as the collector received it: its decoded parameters in order, and the
// query text as it came.
struct AnalyticsHit {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string query;
  std::optional<std::string> Find(std::string_view name) const;
};

enum class HouseAdEventResult { Written, UnknownUser, UnknownCreative };

struct OnlineServers {
  int32_t serverNo = 0;
  int32_t friendServerNo = 0;
};

// What the actions and the collector need from storage. Two engines implement it: SQLite, one
// file that serves one process (the default), and PostgreSQL, one database that several
// back-end processes share. Both keep the same tables and the same promises: every value is
// bound, and a report is written only if its user still exists at the moment it commits.
class Store {
 public:
  virtual ~Store() = default;

  // Where the store reports what it got past without failing the request; silent when unset.
  // Set before serving.
  void SetLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

  // Users. A login or deletion with an unknown id yields no value. A login whose bookkeeping
  // (versions, bonus day) cannot be written still answers, without the bonus.
  virtual Tarvo::UserJson Register(const NewUser& user) = 0;
  virtual std::optional<Tarvo::UserJson> Login(const std::string& generateId, const std::string& appVer,
                                               const std::string& model) = 0;
  virtual bool DeleteUser(const std::string& generateId) = 0;
  virtual bool UserExists(const std::string& generateId) = 0;

  // What the game reads.
  virtual std::vector<std::optional<Tarvo::GeneralDto>> GeneralRows() = 0;
  virtual std::vector<std::optional<Tarvo::Ad::AdDto>> AdRows() = 0;
  virtual std::vector<std::optional<Tarvo::IncentiveDto>> IncentiveRows() = 0;
  virtual OnlineServers Online() = 0;
  // The active creatives whose click link is http(s), by id.
  virtual std::vector<std::optional<Tarvo::Ad::HouseAdDto>> HouseAds() = 0;

  // What the game reports. A report of a user that does not exist (never did, or was deleted
  // while the report was on its way) is not written: false.
  virtual void InsertAdvertisingId(const std::string& advertisingId) = 0;
  virtual bool InsertReferrer(const Referrer& referrer) = 0;
  virtual bool InsertFeedback(const Feedback& feedback) = 0;
  virtual bool InsertKifu(const Kifu& kifu) = 0;
  virtual bool InsertNetPlay(const NetPlay& netPlay) = 0;
  virtual bool InsertKnightTour(const KnightTour& tour) = 0;
  virtual HouseAdEventResult InsertHouseAdEvent(const HouseAdEvent& event) = 0;
  // Hits carry no user of ours (the device id is the analytics client's), so none is checked.
  virtual void InsertAnalyticsHit(const AnalyticsHit& hit) = 0;
  // Every hit kept, oldest first (tests and operators).
  virtual std::vector<AnalyticsHit> AnalyticsHits() = 0;

  // For tests and operators: rows in a table the service writes.
  virtual int64_t Count(const std::string& table) = 0;

 protected:
  void Log(std::string_view line) const {
    if (log_) log_(line);
  }

 private:
  std::function<void(std::string_view)> log_;
};

// Opens (or creates) the database that `db` names: a PostgreSQL connection string (see
// IsPostgresAddress) or else the path of a SQLite file. Makes the schema and, when the served
// tables are all empty, runs the seed script; an empty seed path skips seeding. The house-ad
// creatives have a seed of their own, "house_ads.sql" beside the main one, run whenever their
// table is empty, so a database made before house ads existed gets them too. Throws
// DatabaseError, with what to do, for a database it cannot reach or read.
std::unique_ptr<Store> OpenStore(const std::string& db, const std::string& seedPath);

// True for an absolute http or https address with a host: the only links a creative may open.
bool IsWebLink(std::string_view url);

// Current UTC time as "YYYY-MM-DD HH:MM:SS".
std::string UtcNow();

}  // namespace backend
