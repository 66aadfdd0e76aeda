#include "services/backend/actions.h"
#include "services/backend/field_limits.h"

namespace backend {

namespace {

std::string InsertKifu(Store& store, const Form& form) {
  Kifu k;
  k.generateId = form.Text("generate_id", limits::kUserId);
  k.kifu = form.Text("kifu", limits::kGameRecord);
  k.count50 = form.Text("count50", limits::kCount50Trail);
  k.dropType = form.Int("drop_type");
  k.handicap = form.Int("handicap");
  k.cpuLevel = form.Int("cpu_level");
  k.result = form.Int("result");
  k.playTime = form.Int("play_time");
  k.playCount = form.Int("play_count");
  k.playOrder = form.Int("play_order");
  k.playUnique = form.Int("play_unique");
  k.netPlay = form.Int("net_play");
  k.appVer = form.Int("app_ver");
  RequireUser(store, k.generateId);
  RequireWritten(store.InsertKifu(k));
  return OkReply();
}

// The opponent's id is never known to the game, so it is allowed to be empty.
std::string InsertHstNetPlay(Store& store, const Form& form) {
  NetPlay n{form.Text("generate_id_1", limits::kUserId), form.Text("generate_id_2", limits::kUserId),
            form.Int("friend")};
  RequireUser(store, n.generateId1);
  RequireWritten(store.InsertNetPlay(n));
  return OkReply();
}

std::string InsertHstKnightTour(Store& store, const Form& form) {
  KnightTour t;
  t.generateId = form.Text("generate_id", limits::kUserId);
  t.stageNo = form.Int("stage_no");
  t.totalMove = form.Int("total_move");
  t.move = form.Int("move");
  t.matta = form.Int("matta");
  t.hint = form.Int("hint");
  t.result = form.Int("result");
  t.playTime = form.Int("play_time");
  t.appVer = form.Int("app_ver");
  RequireUser(store, t.generateId);
  RequireWritten(store.InsertKnightTour(t));
  return OkReply();
}

}  // namespace

std::vector<Action> HistoryActions() {
  return {{"History", "InsertKifu", InsertKifu},
          {"History", "InsertHstNetPlay", InsertHstNetPlay},
          {"History", "InsertHstKnightTour", InsertHstKnightTour}};
}

}  // namespace backend
