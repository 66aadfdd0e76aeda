#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

// The opening book asset: one record a line, from the start position.
class TraceHolder : public engine::Component {
 public:
  // The book's path under the asset root, where every other asset is looked up too.
  static constexpr const char* kBookAsset = "book/opening_book.txt";

  // The asset's text (scene wiring); read from the asset root when empty.
  std::string textAsset;
  // Under the asset root; kBookAsset when empty.
  std::string assetPath;

  const std::vector<std::string>& traceList() const { return traceList_; }
  void SettraceList(std::vector<std::string> list) { traceList_ = std::move(list); }
  void Read();

  // The book of the build's own asset folder, for tools and tests that run no engine.
  static std::string DefaultAssetPath();
  // Lines split on line feeds, a carriage return before the feed dropped.
  static std::vector<std::string> SplitLines(const std::string& text);

 private:
  std::vector<std::string> traceList_;
};
