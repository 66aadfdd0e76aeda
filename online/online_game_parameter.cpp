/*
 * Fills the transport's tuning values from one settings text. SetInfo keeps the text, Split cuts
 * it at the separator, and a piece's index alone decides which static field TakeIfParsed may
 * overwrite. Because the fields are static, a value from an earlier call survives wherever a later
 * text has a gap.
 */
#include "online/online_game_parameter.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The whole piece must be the number: "2.5x" leaves the value as it was.
template <class T>
void TakeIfParsed(std::string_view piece, T& target) {
  if (piece.empty()) return;
  T parsed{};
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, parsed);
  // T follows the field, so an integer field refuses a fraction: "2.5" parses as 2 but stops at
  // the dot, ptr is not end, and the old value stays.
  if (ec == std::errc() && ptr == end) target = parsed;
}

// Empty pieces are kept so later positions do not shift: "3__5" gives "3", "" and "5". The views
// point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

void OnlineGameParameter::SetInfo(const std::string& value) {
  SettingString = value;
  if (value.empty()) return;
  auto pieces = Split(value, SplitChar);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view p = pieces[i];
    switch (i) {
      case 0: TakeIfParsed(p, FRCommand); break;
      case 1: TakeIfParsed(p, ReconnectDialogWait); break;
      case 2: TakeIfParsed(p, connectStateThrottleTime); break;
      case 3: TakeIfParsed(p, ClientTimeOut); break;
      case 4: TakeIfParsed(p, WifiDisconnectMax); break;
      case 5: TakeIfParsed(p, ClientTimeForceReconectRate); break;
      case 6: TakeIfParsed(p, ForceReconnectIntervalTime); break;
      case 7: TakeIfParsed(p, FRCheckAlive); break;
      case 8: TakeIfParsed(p, StampIntervalTime); break;
      case 9: TakeIfParsed(p, RunJoinRetryMax); break;
      case 10: TakeIfParsed(p, ShutdownType); break;
      case 11: TakeIfParsed(p, CardRecieveEffectActive); break;
      case 12: TakeIfParsed(p, CombinationCounterCheck); break;
      case 13: TakeIfParsed(p, IntentionalDelayCheck); break;
      default: return;
    }
  }
}
