// The store file decoder: a file is read whole and intact, or not at all.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/prefs_codec.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A payload behind a header that matches it: random bytes rarely get a checksum right, and
// without this the entries would hardly ever be read.
std::string WithHeader(std::string_view payload) {
  std::string file = "CHSPREF1";
  PutU32(file, static_cast<uint32_t>(payload.size()));
  PutU32(file, static_cast<uint32_t>(
                   crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()),
                         static_cast<uInt>(payload.size()))));
  file.append(payload);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // First byte 0: the rest is a whole file; otherwise the rest is a payload.
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = data[0] == 0 ? std::string(rest) : WithHeader(rest);

  std::string why;
  std::optional<store::PrefEntries> entries = store::DecodePrefs(bytes, &why);
  if (!entries) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  // What was read is written back the same way each time (compared as bytes: a float may be NaN).
  const std::string written = store::EncodePrefs(*entries);
  std::optional<store::PrefEntries> reread = store::DecodePrefs(written);
  FUZZ_CHECK(reread && reread->size() == entries->size());
  FUZZ_CHECK(store::EncodePrefs(*reread) == written);
  return 0;
}
