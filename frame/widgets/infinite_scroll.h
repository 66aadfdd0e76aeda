// A recycling list: a handful of row objects show an unbounded run of items. Rows that scroll
// more than two rows off the front move to the back (and back again), and the owner is asked to
// fill each moved row for its new item number, which grows past the rows made and drops below 0
// when the content is pulled back past its start.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_event.h"

// Components beside an InfiniteScroll that fill its rows while it sets up.
class IInfiniteScrollSetup {
 public:
  virtual ~IInfiniteScrollSetup() = default;
  virtual void OnPostSetupItems() = 0;
  virtual void OnUpdateItem(int itemCount, engine::GameObject* item) = 0;
};

class InfiniteScroll : public engine::Cloneable<InfiniteScroll> {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };
  using OnItemPositionChange = engine::Event<int, engine::GameObject*>;

  std::function<void()> startEndAction;
  engine::Ref<engine::RectTransform> itemPrototype;
  int instantateItemCount = 9;
  Direction direction = Direction::Vertical;
  OnItemPositionChange onUpdateItem;
  std::list<engine::Ref<engine::RectTransform>> itemList;
  float diffPreFramePosition = 0;
  int currentItemNo = 0;

  // Back to the start: content at (0, 0), rows in list order from the top (or left), numbering
  // from 0. Rows keep what they show; the owner refills them first.
  void Reset();
  // Row size along the axis, measured once from the prototype (0 when there is none).
  float ItemScale();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::RectTransform* Content();
  // The scroll coordinate: falls as the list scrolls forward.
  float ScrollPosition();
  void Place(engine::RectTransform* row, int itemNo);

  engine::Ref<engine::RectTransform> _rectTransform;
  float _itemScale = -1;
  bool warnedSize_ = false;
};
