// This install's device identifier: a random UUID made on first use and kept in a file, so it
// stays the same on one machine and differs between machines.
#pragma once

#include <filesystem>
#include <string>

namespace sdk {

class DeviceIdentifier {
 public:
  // "device_id" in the data folder.
  static std::filesystem::path DefaultFile();
  // The identifier kept in file; made and written when the file is missing or does not hold
  // one (a damaged file is logged and replaced). When the file cannot be written the new
  // identifier still serves this run, and the failure is logged.
  static std::string Read(const std::filesystem::path& file = DefaultFile());
  // A random version-4 UUID in its 36-character lower-case form.
  static std::string NewUuid();
  static bool IsUuid(const std::string& text);
};

}  // namespace sdk
