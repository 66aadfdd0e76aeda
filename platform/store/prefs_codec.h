// The store's file format:
//   8 bytes  magic "CHSPREF1"
//   4 bytes  payload length, little endian
//   4 bytes  CRC-32 of the payload, little endian
//   payload  a MessagePack map of key -> int | float32 | text
// Length and checksum catch a file cut short or damaged; nothing may follow the payload.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/prefs_value.h"

namespace store {

std::string EncodePrefs(const PrefEntries& entries);
// Nullopt when the bytes are not a whole, intact store file; why says what was wrong.
std::optional<PrefEntries> DecodePrefs(std::string_view bytes, std::string* why = nullptr);

}  // namespace store
