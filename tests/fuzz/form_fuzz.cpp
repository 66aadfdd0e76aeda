// The back-end's form parser: a posted body gives fields or a FormError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/form.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Reads a field the way the actions do; a missing or malformed one is a FormError.
template <class Read>
void Lookup(Read read) {
  try {
    read();
  } catch (const backend::FormError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  // The body as a number: accepted text is within range and means what strtoll reads.
  if (std::optional<int64_t> n = backend::ParseDecimal(body, -1000000, 1000000)) {
    FUZZ_CHECK(*n >= -1000000 && *n <= 1000000);
    const std::string text(body);
    FUZZ_CHECK(std::strtoll(text.c_str(), nullptr, 10) == *n);
  }

  std::optional<backend::Form> form;
  try {
    form = backend::Form::Parse(body);
  } catch (const backend::FormError&) {
    return 0;
  }
  for (const char* name : {"userId", "generateId", "kifu", "value", ""}) {
    Lookup([&] { form->Text(name); });
    Lookup([&] {
      const int32_t v = form->Int(name);
      (void)v;
    });
    Lookup([&] {
      const int64_t v = form->Long(name);
      (void)v;
    });
    (void)form->Find(name);
  }
  return 0;
}
