// The lists the game reads at start (general settings, ad placements, campaigns, house ads):
// one query and one mapping per list, for both engines. A row gives Int(column) and
// Text(column), the latter empty for NULL.
#pragma once

#include <cstdint>
#include <optional>

#include "services/backend/store.h"

namespace backend::catalog {

inline constexpr const char* kGeneral =
    "SELECT id, active, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5"
    " FROM general WHERE active <> 0 ORDER BY id";
// Inactive rows travel too: the game filters them itself.
inline constexpr const char* kAds = "SELECT id, spot, type, active, percent, reward, language FROM ad ORDER BY spot, id";
inline constexpr const char* kIncentives =
    "SELECT id, spot, active, language, first_view, last, interval, incentive_type,"
    " incentive_volume, title, message, text_ok, text_ng, url, start_time, end_time"
    " FROM incentive ORDER BY id DESC";
inline constexpr const char* kOnline = "SELECT server_no, friend_server_no FROM online WHERE id = 1";
inline constexpr const char* kHouseAds =
    "SELECT id, format, language, title, body, background_color, text_color, image_name,"
    " click_url, reward_seconds FROM house_ads WHERE active <> 0 ORDER BY id";

template <class Row>
int32_t Int32(const Row& r, int column) {
  return static_cast<int32_t>(r.Int(column));
}

template <class Row>
Tarvo::GeneralDto General(const Row& r) {
  Tarvo::GeneralDto row;
  row.id = Int32(r, 0);
  row.active = r.Int(1) != 0;
  row.int1 = Int32(r, 2);
  row.int2 = Int32(r, 3);
  row.int3 = Int32(r, 4);
  row.int4 = Int32(r, 5);
  row.int5 = Int32(r, 6);
  row.string1 = r.Text(7);
  row.string2 = r.Text(8);
  row.string3 = r.Text(9);
  row.string4 = r.Text(10);
  row.string5 = r.Text(11);
  return row;
}

template <class Row>
Tarvo::Ad::AdDto Ad(const Row& r) {
  Tarvo::Ad::AdDto row;
  row.id = Int32(r, 0);
  row.spot = Int32(r, 1);
  row.type = Int32(r, 2);
  row.active = r.Int(3) != 0;
  row.percent = Int32(r, 4);
  row.reward = Int32(r, 5);
  row.language = r.Text(6);
  return row;
}

template <class Row>
Tarvo::IncentiveDto Incentive(const Row& r) {
  Tarvo::IncentiveDto row;
  row.id = Int32(r, 0);
  row.spot = Int32(r, 1);
  row.active = r.Int(2) != 0;
  row.language = r.Text(3);
  row.firstView = Int32(r, 4);
  row.last = r.Int(5) != 0;
  row.interval = Int32(r, 6);
  row.incentiveType = Int32(r, 7);
  row.incentiveVolume = Int32(r, 8);
  row.title = r.Text(9);
  row.message = r.Text(10);
  row.textOk = r.Text(11);
  row.textNg = r.Text(12);
  row.url = r.Text(13);
  row.start = r.Text(14);
  row.end = r.Text(15);
  return row;
}

template <class Row>
OnlineServers Online(const Row& r) {
  return {Int32(r, 0), Int32(r, 1)};
}

// The table's check already refuses other schemes; the second look keeps a link that an
// operator slipped past it (a blank, a backslash) from ever reaching the game: such a row is
// left out.
template <class Row>
std::optional<Tarvo::Ad::HouseAdDto> HouseAd(const Row& r) {
  Tarvo::Ad::HouseAdDto row;
  row.id = Int32(r, 0);
  row.format = static_cast<Tarvo::Ad::HouseAdFormat>(r.Int(1));
  row.language = r.Text(2);
  row.title = r.Text(3);
  row.body = r.Text(4);
  row.backgroundColor = r.Text(5);
  row.textColor = r.Text(6);
  row.imageName = r.Text(7);
  row.clickUrl = r.Text(8);
  row.rewardSeconds = Int32(r, 9);
  if (!row.clickUrl || !IsWebLink(*row.clickUrl)) return std::nullopt;
  return row;
}

}  // namespace backend::catalog
