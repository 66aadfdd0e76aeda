// The saved-record slot reader: whatever the store holds under a slot's keys, the slot loads as a
// game whose text and record are the stored ones, or as no game.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/save_data.h"
#include "platform/store/prefs.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/taikyoku_log_data.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Input: the slot extension byte, then the move text and the match-log text split at the
  // first newline. The store is never opened, so nothing reaches the disk.
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t newline = rest.find('\n');
  const std::string kifu = rest.substr(0, newline);
  const std::string log = newline == std::string::npos ? "" : rest.substr(newline + 1);

  store::Prefs::DeleteAll();
  // Mostly small extensions, in and out of range, and the two extremes a damaged store can hold.
  const int extension = data[0] == 0xff ? INT_MAX : data[0] == 0xfe ? INT_MIN : data[0] - 100;
  SaveData::SetKifuExtention(extension);
  const int max = KifuLocalUserDataManager::UserKifuMax();
  FUZZ_CHECK(max >= SaveData::UserKifuMaxFix && max <= SaveData::UserKifuMaxFix + SaveData::KifuExtentionMax);
  KifuLocalUserDataManager::KifuSaveDirect(kifu, log, 1);

  std::optional<KifuData> loaded = KifuLocalUserDataManager::KifuLoad(1);
  const std::optional<TaikyokuLogData> record = TaikyokuLogData::FromString(log);
  FUZZ_CHECK(loaded.has_value() == (!kifu.empty() && record.has_value()));
  if (loaded) {
    FUZZ_CHECK(loaded->kifu == kifu);
    FUZZ_CHECK(loaded->log.GetToString() == record->GetToString());
  }
  // A slot past the last one holds nothing.
  FUZZ_CHECK(!KifuLocalUserDataManager::KifuLoad(max + 1));
  return 0;
}
