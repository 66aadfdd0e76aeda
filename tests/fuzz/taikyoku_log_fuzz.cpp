// The match-log record: a text reads as a record that writes back to a text reading the same,
// or gives no record at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "play/taikyoku_log_data.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<TaikyokuLogData> log = TaikyokuLogData::FromString(text);
  if (!log) return 0;
  FUZZ_CHECK(log->date.month >= 1 && log->date.month <= 12 && log->date.day >= 1 && log->date.day <= 31);
  FUZZ_CHECK(log->title.find(',') == std::string::npos);
  const std::string written = log->GetToString();
  std::optional<TaikyokuLogData> reread = TaikyokuLogData::FromString(written);
  FUZZ_CHECK(reread && reread->GetToString() == written);
  return 0;
}
