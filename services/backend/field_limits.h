// The longest text each posted field may carry, in bytes. Each fits what the game sends in it
// with room to spare; a longer one is refused before anything is stored, so no client can make
// the database hold more than a field's meaning needs.
#pragma once

#include <cstddef>

namespace backend::limits {

// Our user ids are 32 hex digits; public ids are shorter.
inline constexpr size_t kUserId = 64;
// The engine's name of the system language, such as "ChineseTraditional".
inline constexpr size_t kLanguage = 64;
// The app's version text, such as "1.2.3" or "1.2.3 (456) beta".
inline constexpr size_t kAppVersion = 64;
// The device's maker and model, such as "samsung SM-G991B".
inline constexpr size_t kDeviceModel = 128;
// Android's advertising id is a 36-character UUID.
inline constexpr size_t kAdvertisingId = 64;
// The store's install referrer: a campaign's query string.
inline constexpr size_t kReferrer = 4096;
// A player's comment typed into the rating prompt.
inline constexpr size_t kFeedbackComment = 16 * 1024;
// The 50-move rule ends a game within about 11 900 plies; a ply is at most 13 characters and a
// blank ("Pa7_Pb8_Rb8=Q "), and its 50-ply counter at most 3 digits and a blank.
inline constexpr size_t kMaxPlies = 12000;
inline constexpr size_t kGameRecord = kMaxPlies * 14;
inline constexpr size_t kCount50Trail = 1 + kMaxPlies * 4;
// What the game reports of its version where the field is text ("ver" of GetOnline).
inline constexpr size_t kVersion = 64;

}  // namespace backend::limits
