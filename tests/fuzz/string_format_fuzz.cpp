// The object-to-text codec: a stored text is decoded into a record or rejected whole.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/string_format.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Laid out like the records the game keeps as text: an array whose index is the field's key.
struct Row {
  int spot = 0;
  bool active = false;
  std::optional<std::string> language;
  MSGPACK_DEFINE(spot, active, language)
  friend bool operator==(const Row&, const Row&) = default;
};

struct Record {
  std::optional<std::string> error;
  std::vector<Row> rows;
  std::map<std::string, int64_t> counts;
  MSGPACK_DEFINE(error, rows, counts)
  friend bool operator==(const Record&, const Record&) = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // A text that decodes gives back, re-encoded, the same record.
  if (std::optional<Record> record = StringFormat::TryDeserialize<Record>(text)) {
    const std::string again = StringFormat::Serialize(*record);
    std::optional<Record> reread = StringFormat::TryDeserialize<Record>(again);
    FUZZ_CHECK(reread && *reread == *record);
  }

  // The layers on their own: any bytes survive Base64 and DEFLATE unchanged, and a text either
  // decodes to bytes that encode back to it or throws the codec's own error.
  const std::vector<uint8_t> bytes(data, data + size);
  namespace d = string_format_detail;
  FUZZ_CHECK(d::Base64Decode(d::Base64Encode(bytes)) == bytes);
  FUZZ_CHECK(d::RawInflate(d::RawDeflate(bytes)) == bytes);
  try {
    std::vector<uint8_t> decoded = d::Base64Decode(text);
    FUZZ_CHECK(d::Base64Encode(decoded) == text);
  } catch (const StringFormatError&) {
  }
  try {
    d::RawInflate(bytes);
  } catch (const StringFormatError&) {
  }
  return 0;
}
