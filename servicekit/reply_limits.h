// What the game keeps of a back-end reply. A reply may claim any number of rows and texts of any
// length; the game keeps only what it can use, so a broken or hostile server cannot fill the
// store (each campaign row brings stored counters, the ad list is stored whole) or stretch every
// later save.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frame/debug.h"

namespace Tarvo {

// Campaigns and ad rows: the game has a handful of spots, each served by a few rows.
inline constexpr std::size_t kMaxReplyRows = 64;
// The user's public id (the back-end issues 16 hex characters).
inline constexpr std::size_t kMaxPublicIdLength = 64;
// A text the game stores or shows from a reply (a button title, a link, a language filter).
inline constexpr std::size_t kMaxReplyTextLength = 2048;

// Keeps the first kMaxReplyRows rows (the caller sorts first when order matters); logs a cut.
template <class Row>
void CapReplyRows(std::optional<std::vector<Row>>& rows, const char* what) {
  if (!rows || rows->size() <= kMaxReplyRows) return;
  Debug::LogError(std::string(what) + ": the reply holds " + std::to_string(rows->size()) + " rows; the first " +
                  std::to_string(kMaxReplyRows) + " are kept");
  rows->resize(kMaxReplyRows);
}

// True when text is absent or within limit; otherwise logs and says the text is not to be kept.
inline bool FitsReplyText(const std::optional<std::string>& text, std::size_t limit, const char* what) {
  if (!text || text->size() <= limit) return true;
  Debug::LogError(std::string(what) + " of " + std::to_string(text->size()) + " bytes is longer than " +
                  std::to_string(limit) + "; not kept");
  return false;
}

}  // namespace Tarvo
