// The stage select: three board-type tabs, pages of 100 stages with arrows, and a recycling list
// of rows of four stage buttons. A stage is playable up to one past the highest cleared one of
// its type; cleared stages carry a mark.
#pragma once

#include <vector>

#include "frame/widgets/infinite_scroll.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

class StageButton : public engine::Cloneable<StageButton> {
 public:
  engine::Ref<engine::Button> backFrame;
  engine::Ref<engine::Text> stageNoText;
  engine::Ref<engine::GameObject> clearObject;
  int stageNo = 0;

  void SetData(int stageNo, int clearStageNo);
  void GoStage();

  void RemapReferences(const engine::CloneMap& map) override;
};

class StageButtonGroup : public engine::Cloneable<StageButtonGroup> {
 public:
  std::vector<engine::Ref<StageButton>> stageButtonList;

  void SetData(int stageNo, int clearStageNo);

  void RemapReferences(const engine::CloneMap& map) override;
};

class StageSelectManager : public engine::Component {
 public:
  static constexpr int DispMax = 100;
  static constexpr int GroupNum = 4;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Button> leftButton, rightButton;
  std::vector<engine::Ref<engine::Image>> moveTabList;
  std::vector<int> clearStageNoList;
  engine::Ref<InfiniteScroll> infiniteScroll;
  int pageIndex = 0;

  void Init(bool pageCheck);
  void SetTab();
  void SetItemAll();
  void SetTitle();
  void SetItem(engine::GameObject* obj, int i);
  void PagePrev();
  void PageNext();
  void ChangeTab(int boardType);
  void OnUpdateItem(int itemCount, engine::GameObject* obj) { SetItem(obj, itemCount); }
  void DebugStagePlus100();
  void DebugStage99();

 protected:
  void Start() override;

 private:
  // The highest cleared stage of the selected type, as read when the screen opened.
  int ClearedNow() const;
  int LastPage() const;
};
