// Finds the game's two fonts on this machine: a Japanese face for Japanese text, and DejaVu Sans
// for Latin text and the chess glyphs.
#pragma once

#include <string>

namespace desktop {

struct FontFiles {
  std::string main;      // Japanese-capable face; empty when none was found
  std::string fallback;  // DejaVu Sans; empty when none was found
};

// Asks fontconfig first, then tries the paths where Debian installs the packages.
FontFiles FindFontFiles();

}  // namespace desktop
