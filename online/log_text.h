// Texts that come from outside (a peer's name, a server's error message, a user id) go into a
// log line through Printable, so they can neither start a forged line nor send a terminal its
// control sequences.
#pragma once

#include <string>
#include <string_view>

namespace LogText {

// Control characters (C0, DEL and C1), the backslash and bytes that are not UTF-8 are written
// as \xNN; other characters, Japanese names included, stay as they are.
std::string Printable(std::string_view text);

}  // namespace LogText
