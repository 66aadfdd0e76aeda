#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

// The opening book asset: one record a line, from the start position.
class TraceHolder : public engine::Component {
 public:
  // The asset's text (scene wiring); read from the assets folder when empty.
  std::string textAsset;
  std::string assetPath;

  const std::vector<std::string>& traceList() const { return traceList_; }
  void SettraceList(std::vector<std::string> list) { traceList_ = std::move(list); }
  void Read();

  static std::string DefaultAssetPath();
  // Lines split on line feeds, a carriage return before the feed dropped.
  static std::vector<std::string> SplitLines(const std::string& text);

 private:
  std::vector<std::string> traceList_;
};
