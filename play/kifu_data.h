#pragma once

#include <string>

#include "play/taikyoku_log_data.h"

// One saved game read back from its record slot: the move text and its match-log record (with
// the title). Not the controller's parsed ply, PieceManager::KifuData.
struct KifuData {
  std::string kifu;
  TaikyokuLogData log;
};
