/*
 * Supplies the lines of a text held in textAsset or, when that is empty, loaded from a file. Read
 * keeps the loaded text, so a later call splits it again without opening the file, unless it is
 * still empty.
 */
#include "play/trace_holder.h"

#include <fstream>
#include <sstream>

std::string TraceHolder::DefaultAssetPath() { return std::string(CHESS_ASSETS_DIR) + "/book/opening_book.txt"; }

// Blank lines inside the text are kept as empty entries, so an index matches the line's place in
// the text; "\r\n" ends a line just as "\n" does.
std::vector<std::string> TraceHolder::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty() && current.back() == '\r') current.pop_back();
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void TraceHolder::Read() {
  if (textAsset.empty()) {
    std::ifstream in(assetPath.empty() ? DefaultAssetPath() : assetPath, std::ios::binary);
    std::stringstream buffer;
    // A file that cannot be opened adds nothing here, so traceList_ ends up empty without an
    // error.
    buffer << in.rdbuf();
    textAsset = buffer.str();
  }
  traceList_ = SplitLines(textAsset);
}
