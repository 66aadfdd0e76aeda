#include "services/backend/store_pg.h"

namespace backend {

namespace {

int32_t Int32(const pqxx::field& field) { return static_cast<int32_t>(field.as<int64_t>()); }

std::optional<std::string> Text(const pqxx::field& field) {
  if (field.is_null()) return std::nullopt;
  return field.as<std::string>();
}

}  // namespace

std::vector<std::optional<Tarvo::GeneralDto>> PgStore::GeneralRows() {
  auto rows = Once(Repeat::Read, [](pqxx::transaction_base& tx) {
    return tx.exec("SELECT id, active, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5"
                   " FROM general WHERE active <> 0 ORDER BY id");
  });
  std::vector<std::optional<Tarvo::GeneralDto>> list;
  for (const auto& r : rows) {
    Tarvo::GeneralDto row;
    row.id = Int32(r[0]);
    row.active = r[1].as<int64_t>() != 0;
    row.int1 = Int32(r[2]);
    row.int2 = Int32(r[3]);
    row.int3 = Int32(r[4]);
    row.int4 = Int32(r[5]);
    row.int5 = Int32(r[6]);
    row.string1 = Text(r[7]);
    row.string2 = Text(r[8]);
    row.string3 = Text(r[9]);
    row.string4 = Text(r[10]);
    row.string5 = Text(r[11]);
    list.emplace_back(std::move(row));
  }
  return list;
}

// Inactive rows travel too: the game filters them itself.
std::vector<std::optional<Tarvo::Ad::AdDto>> PgStore::AdRows() {
  auto rows = Once(Repeat::Read, [](pqxx::transaction_base& tx) {
    return tx.exec("SELECT id, spot, type, active, percent, reward, language FROM ad ORDER BY spot, id");
  });
  std::vector<std::optional<Tarvo::Ad::AdDto>> list;
  for (const auto& r : rows) {
    Tarvo::Ad::AdDto row;
    row.id = Int32(r[0]);
    row.spot = Int32(r[1]);
    row.type = Int32(r[2]);
    row.active = r[3].as<int64_t>() != 0;
    row.percent = Int32(r[4]);
    row.reward = Int32(r[5]);
    row.language = Text(r[6]);
    list.emplace_back(std::move(row));
  }
  return list;
}

std::vector<std::optional<Tarvo::IncentiveDto>> PgStore::IncentiveRows() {
  auto rows = Once(Repeat::Read, [](pqxx::transaction_base& tx) {
    return tx.exec("SELECT id, spot, active, language, first_view, last, interval, incentive_type,"
                   " incentive_volume, title, message, text_ok, text_ng, url, start_time, end_time"
                   " FROM incentive ORDER BY id DESC");
  });
  std::vector<std::optional<Tarvo::IncentiveDto>> list;
  for (const auto& r : rows) {
    Tarvo::IncentiveDto row;
    row.id = Int32(r[0]);
    row.spot = Int32(r[1]);
    row.active = r[2].as<int64_t>() != 0;
    row.language = Text(r[3]);
    row.firstView = Int32(r[4]);
    row.last = r[5].as<int64_t>() != 0;
    row.interval = Int32(r[6]);
    row.incentiveType = Int32(r[7]);
    row.incentiveVolume = Int32(r[8]);
    row.title = Text(r[9]);
    row.message = Text(r[10]);
    row.textOk = Text(r[11]);
    row.textNg = Text(r[12]);
    row.url = Text(r[13]);
    row.start = Text(r[14]);
    row.end = Text(r[15]);
    list.emplace_back(std::move(row));
  }
  return list;
}

OnlineServers PgStore::Online() {
  auto rows = Once(Repeat::Read, [](pqxx::transaction_base& tx) {
    return tx.exec("SELECT server_no, friend_server_no FROM online WHERE id = 1");
  });
  if (rows.empty()) return {};
  return {Int32(rows[0][0]), Int32(rows[0][1])};
}

// The table's check already refuses other schemes; the second look keeps a link that an
// operator slipped past it (a blank, a backslash) from ever reaching the game.
std::vector<std::optional<Tarvo::Ad::HouseAdDto>> PgStore::HouseAds() {
  auto rows = Once(Repeat::Read, [](pqxx::transaction_base& tx) {
    return tx.exec("SELECT id, format, language, title, body, background_color, text_color, image_name,"
                   " click_url, reward_seconds FROM house_ads WHERE active <> 0 ORDER BY id");
  });
  std::vector<std::optional<Tarvo::Ad::HouseAdDto>> list;
  for (const auto& r : rows) {
    Tarvo::Ad::HouseAdDto row;
    row.id = Int32(r[0]);
    row.format = static_cast<Tarvo::Ad::HouseAdFormat>(r[1].as<int64_t>());
    row.language = Text(r[2]);
    row.title = Text(r[3]);
    row.body = Text(r[4]);
    row.backgroundColor = Text(r[5]);
    row.textColor = Text(r[6]);
    row.imageName = Text(r[7]);
    row.clickUrl = Text(r[8]);
    row.rewardSeconds = Int32(r[9]);
    if (!row.clickUrl || !IsWebLink(*row.clickUrl)) continue;
    list.emplace_back(std::move(row));
  }
  return list;
}

}  // namespace backend
