/*
 * Read takes the file's first line when IsUuid accepts it, and otherwise has NewUuid make an
 * identifier and tries to store it for later runs. An unreadable file is the exception: nothing is
 * written over it. No state is held between calls, so each Read goes to the file again.
 */
#include "platform/sdk/device_identifier.h"

#include <cctype>
#include <random>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/sdk/data_folder.h"
#include "platform/store/prefs_file.h"

namespace sdk {

namespace fs = std::filesystem;

fs::path DeviceIdentifier::DefaultFile() { return DataFolder() / "device_id"; }

std::string DeviceIdentifier::NewUuid() {
  std::random_device rd;
  // Drawn as int because the standard distribution does not allow character types.
  std::uniform_int_distribution<int> byte(0, 255);
  unsigned char b[16];
  for (auto& x : b) x = static_cast<unsigned char>(byte(rd));
  // Only the high half changes: 0xa7 becomes 0x47, so the third group starts with 4.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where IsUuid
    // expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[b[i] >> 4];
    s += hex[b[i] & 15];
  }
  return s;
}

bool DeviceIdentifier::IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Upper-case digits pass too, and the version and variant bits are not checked.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string DeviceIdentifier::Read(const fs::path& file) {
  store::FileRead stored = store::ReadWholeFile(file);
  if (stored.status == store::ReadStatus::Ok) {
    std::string text = stored.bytes.substr(0, stored.bytes.find('\n'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (IsUuid(text)) return text;
    engine::Log::Warning("device id: " + file.string() + " does not hold an identifier; a new one is made");
  }
  std::string id = NewUuid();
  if (stored.status == store::ReadStatus::Unreadable) {
    // It may hold the identifier all the same (a permission): it is left for a later run.
    engine::Log::Error("device id: cannot read " + file.string() + " (" + stored.error +
                       "); a new identifier serves this run and nothing is written");
    return id;
  }
  std::string error;
  if (!store::WriteFileAtomically(file, id + "\n", &error))
    engine::Log::Error("device id: cannot write " + file.string() + " (" + error + "); the identifier will change next run");
  return id;
}

}  // namespace sdk
