#pragma once

#include <vector>

#include "frame/widgets/snap_scroll_rect.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// The statistics pages: shows the buttons of the page in view, one page at a time, and turns
// the pages when they are pressed.
class RecordScrollManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> recordButtonList;
  engine::Ref<engine::GameObject> content;
  engine::Ref<::SnapScrollRect> snapScrollRect;

  void SnapScrollRect(int num);

 protected:
  void Update() override;
};
