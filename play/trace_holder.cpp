/*
 * Loads the opening book into a list of lines, using the text already in textAsset or else reading
 * it from the asset root and keeping it there for later calls.
 */
#include "play/trace_holder.h"

#include "frame/debug.h"
#include "platform/engine/resources.h"

std::string TraceHolder::DefaultAssetPath() { return std::string(CHESS_ASSETS_DIR) + "/book/opening_book.txt"; }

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
  // A final line feed adds no empty line, but blank lines inside the text stay: "a\r\n\nb" gives
  // "a", "" and "b".
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void TraceHolder::Read() {
  if (textAsset.empty()) {
    const std::string path = assetPath.empty() ? kBookAsset : assetPath;
    if (auto text = engine::Resources::ReadText(path)) {
      textAsset = std::move(*text);
    } else {
      // The game goes on: the computer then thinks from the first move.
      Debug::LogError("Opening book " + engine::Resources::AssetPath(path) +
                      " cannot be read; the computer plays without it");
    }
  }
  // After a failed read the text is empty, so this clears the list.
  traceList_ = SplitLines(textAsset);
}
