#include "services/backend/store_sqlite.h"

namespace backend {

namespace {

int32_t Int32(const Statement& row, int column) { return static_cast<int32_t>(row.Int(column)); }

}  // namespace

std::vector<std::optional<Tarvo::GeneralDto>> SqliteStore::GeneralRows() {
  auto db = pool_.Acquire();
  auto rows = db->Prepare(
      "SELECT id, active, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5"
      " FROM general WHERE active <> 0 ORDER BY id");
  std::vector<std::optional<Tarvo::GeneralDto>> list;
  while (rows.Step()) {
    Tarvo::GeneralDto row;
    row.id = Int32(rows, 0);
    row.active = rows.Int(1) != 0;
    row.int1 = Int32(rows, 2);
    row.int2 = Int32(rows, 3);
    row.int3 = Int32(rows, 4);
    row.int4 = Int32(rows, 5);
    row.int5 = Int32(rows, 6);
    row.string1 = rows.Text(7);
    row.string2 = rows.Text(8);
    row.string3 = rows.Text(9);
    row.string4 = rows.Text(10);
    row.string5 = rows.Text(11);
    list.emplace_back(std::move(row));
  }
  return list;
}

// Inactive rows travel too: the game filters them itself.
std::vector<std::optional<Tarvo::Ad::AdDto>> SqliteStore::AdRows() {
  auto db = pool_.Acquire();
  auto rows = db->Prepare(
      "SELECT id, spot, type, active, percent, reward, language FROM ad ORDER BY spot, id");
  std::vector<std::optional<Tarvo::Ad::AdDto>> list;
  while (rows.Step()) {
    Tarvo::Ad::AdDto row;
    row.id = Int32(rows, 0);
    row.spot = Int32(rows, 1);
    row.type = Int32(rows, 2);
    row.active = rows.Int(3) != 0;
    row.percent = Int32(rows, 4);
    row.reward = Int32(rows, 5);
    row.language = rows.Text(6);
    list.emplace_back(std::move(row));
  }
  return list;
}

std::vector<std::optional<Tarvo::IncentiveDto>> SqliteStore::IncentiveRows() {
  auto db = pool_.Acquire();
  auto rows = db->Prepare(
      "SELECT id, spot, active, language, first_view, last, interval, incentive_type,"
      " incentive_volume, title, message, text_ok, text_ng, url, start_time, end_time"
      " FROM incentive ORDER BY id DESC");
  std::vector<std::optional<Tarvo::IncentiveDto>> list;
  while (rows.Step()) {
    Tarvo::IncentiveDto row;
    row.id = Int32(rows, 0);
    row.spot = Int32(rows, 1);
    row.active = rows.Int(2) != 0;
    row.language = rows.Text(3);
    row.firstView = Int32(rows, 4);
    row.last = rows.Int(5) != 0;
    row.interval = Int32(rows, 6);
    row.incentiveType = Int32(rows, 7);
    row.incentiveVolume = Int32(rows, 8);
    row.title = rows.Text(9);
    row.message = rows.Text(10);
    row.textOk = rows.Text(11);
    row.textNg = rows.Text(12);
    row.url = rows.Text(13);
    row.start = rows.Text(14);
    row.end = rows.Text(15);
    list.emplace_back(std::move(row));
  }
  return list;
}

OnlineServers SqliteStore::Online() {
  auto db = pool_.Acquire();
  auto row = db->Prepare("SELECT server_no, friend_server_no FROM online WHERE id = 1");
  if (!row.Step()) return {};
  return {Int32(row, 0), Int32(row, 1)};
}

}  // namespace backend
