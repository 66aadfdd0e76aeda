// The back-end's replies: the first byte picks a record, the rest is its body. A body decodes into
// a record that writes back to bytes decoding the same, or fails with an error; never a crash, a
// leak or an allocation the body's size cannot explain.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servicekit/generated_resolver.h"
#include "servicekit/message_pack_serializer.h"
#include "servicekit/records/records.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

template <class T>
void RoundTrip(std::string_view body) {
  std::optional<T> reply;
  try {
    reply = MessagePackSerializer::DeserializeOptional<T>(body);
  } catch (const MessagePackSerializationError&) {
    return;
  } catch (const msgpack::unpack_error&) {
    return;
  }
  if (!reply) return;
  const std::string written = MessagePackSerializer::Serialize(*reply);
  const std::optional<T> reread = MessagePackSerializer::DeserializeOptional<T>(written);
  FUZZ_CHECK(reread);
  FUZZ_CHECK(MessagePackSerializer::Serialize(*reread) == written);

  // The resolver's formatter has tighter nesting limits and may refuse the body; when it reads
  // it, it reads the same record.
  std::optional<T> viaFormatter;
  try {
    viaFormatter = MessagePackFormatter<T>().Deserialize(body);
  } catch (const std::exception&) {
    return;
  }
  FUZZ_CHECK(viaFormatter && MessagePackSerializer::Serialize(*viaFormatter) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the game runs: the app's resolver in front of the serializer.
  static const bool initialized = (MessagePackInitialize::LoadHook(), true);
  (void)initialized;
  if (size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 7) {
    case 0: RoundTrip<Tarvo::UserJson>(body); break;
    case 1: RoundTrip<Tarvo::GeneralJson>(body); break;
    case 2: RoundTrip<Tarvo::IncentiveJson>(body); break;
    case 3: RoundTrip<Tarvo::Ad::AdJson>(body); break;
    case 4: RoundTrip<OnlineJson>(body); break;
    case 5: RoundTrip<Tarvo::Ad::HouseAdJson>(body); break;
    default: RoundTrip<Tarvo3::Mvc::Core::MessagePackObjectBase>(body); break;
  }
  // The log dump shows any body that holds a value, and reports the others by the serializer's error.
  try {
    (void)MessagePackSerializer::ConvertToJson(body);
  } catch (const MessagePackSerializationError&) {
  }
  return 0;
}
