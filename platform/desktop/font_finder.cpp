/*
 * Looks up each face by name through fontconfig, then by fixed path, and leaves an empty string
 * when both fail. The Japanese slot finally borrows the DejaVu file, so it is empty only when
 * neither face was found; the reverse is not done.
 */
#include "platform/desktop/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <initializer_list>

namespace desktop {
namespace {

// fontconfig answers with its best substitute even for a family it lacks, so the answer is
// checked against the family asked for.
std::string Match(const char* family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // Both substitutions have to be applied to the pattern before FcFontMatch for the match to be
  // right.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    FcChar8* found = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(font, FC_FAMILY, 0, &found) == FcResultMatch) {
      // path and found point into font, so their text is copied before font is destroyed.
      std::string name(reinterpret_cast<char*>(found));
      // Only the first three characters are compared, so for "IPAGothic" a family containing "IPA"
      // is accepted.
      if (name.find(std::string(family).substr(0, 3)) != std::string::npos)
        file = reinterpret_cast<char*>(path);
    }
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

std::string FirstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (std::filesystem::exists(p)) return p;
  return {};
}

}  // namespace

FontFiles FindFontFiles() {
  FontFiles files;
  files.main = Match("IPAGothic");
  if (files.main.empty())
    files.main = FirstExisting({"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"});
  files.fallback = Match("DejaVu Sans");
  if (files.fallback.empty()) files.fallback = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  if (files.main.empty()) files.main = files.fallback;
  return files;
}

}  // namespace desktop
