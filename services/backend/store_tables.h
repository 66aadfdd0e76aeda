// Every table the back-end keeps, with its columns in the schema's order: what a count may name,
// what the start-up check reads and what an import copies. Both engines' schemas have exactly
// these.
#pragma once

#include <array>
#include <string_view>

namespace backend {

struct StoredTable {
  const char* name;
  const char* columns;  // comma-separated, "id" first
  bool seeded;          // filled by a seed script rather than by the game
};

inline constexpr std::array<StoredTable, 14> kStoredTables = {{
    {"users", "id, generate_id, public_id, language, app_ver, model, referrer_type, bonus_date, insert_time,"
              " update_time", false},
    {"general", "id, active, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5", true},
    {"ad", "id, spot, type, active, percent, reward, language", true},
    {"incentive", "id, spot, active, language, first_view, last, interval, incentive_type, incentive_volume,"
                  " title, message, text_ok, text_ng, url, start_time, end_time, image_name, app_ver", true},
    {"online", "id, server_no, friend_server_no", true},
    {"house_ads", "id, format, active, language, title, body, background_color, text_color, image_name,"
                  " click_url, reward_seconds", true},
    {"house_ad_events", "id, creative_id, kind, generate_id, insert_time", false},
    {"advertising_ids", "id, advertising_id, insert_time", false},
    {"install_referrers", "id, generate_id, referrer, click, begin, insert_time", false},
    {"feedback", "id, generate_id, type, comment, app_ver, insert_time", false},
    {"hst_kifu", "id, generate_id, kifu, count50, drop_type, handicap, cpu_level, result, play_time,"
                 " play_count, play_order, play_unique, net_play, app_ver, insert_time", false},
    {"hst_net_play", "id, generate_id_1, generate_id_2, friend, insert_time", false},
    {"hst_knight_tour", "id, generate_id, stage_no, total_move, move, matta, hint, result, play_time,"
                        " app_ver, insert_time", false},
    {"analytics_hits", "id, v, t, tid, cid, ul, sr, an, a, aid, av, cd, ec, ea, query, insert_time", false},
}};

// The tables the main seed fills; it runs only while all of them are empty, so an operator's
// edits are never overwritten by a restart.
inline constexpr std::array<const char*, 4> kMainSeedTables = {"general", "ad", "incentive", "online"};

// The entry of a table by name, or null for a name that is none of ours (so a count can never
// put request text into SQL).
inline const StoredTable* FindStoredTable(std::string_view name) {
  for (const StoredTable& table : kStoredTables)
    if (name == table.name) return &table;
  return nullptr;
}

}  // namespace backend
