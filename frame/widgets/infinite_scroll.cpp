/*
 * Start copies the prototype into a fixed set of rows and has the setup components fill them;
 * Update then moves rows between the two ends of itemList as the content scrolls. currentItemNo is
 * the item number of the front row, and diffPreFramePosition is the scroll distance already dealt
 * with. The two must change together, one item and one row size per move.
 */
#include "frame/widgets/infinite_scroll.h"

#include <string>

#include "frame/debug.h"
#include "platform/engine/ui_scroll_rect.h"

engine::RectTransform* InfiniteScroll::Content() {
  if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  return _rectTransform.get();
}

float InfiniteScroll::ItemScale() {
  // A negative value means not measured yet; without a prototype it stays so, and a later call can
  // still measure.
  if (_itemScale < 0 && itemPrototype) {
    engine::Rect r = itemPrototype->rect();
    _itemScale = direction == Direction::Horizontal ? r.width : r.height;
  }
  return _itemScale < 0 ? 0 : _itemScale;
}

float InfiniteScroll::ScrollPosition() {
  engine::Vector2 p = Content()->anchoredPosition();
  // Scrolling forward moves the content left (x falls) or up (y rises), so y is negated to make
  // both fall.
  return direction == Direction::Horizontal ? p.x : -p.y;
}

void InfiniteScroll::Place(engine::RectTransform* row, int itemNo) {
  if (!row) return;
  // In a vertical list with rows of 100, item 3 sits at y = -300.
  float at = ItemScale() * static_cast<float>(itemNo);
  engine::Vector2 p = row->anchoredPosition();
  if (direction == Direction::Horizontal)
    p.x = at;
  else
    p.y = -at;
  row->SetAnchoredPosition(p);
}

void InfiniteScroll::Start() {
  std::vector<IInfiniteScrollSetup*> setups;
  for (engine::Component* c : gameObject()->components())
    if (auto* s = dynamic_cast<IInfiniteScrollSetup*>(c)) setups.push_back(s);

  auto* scroll = GetComponentInParent<engine::ScrollRect>();
  if (!scroll || !Content()) {
    Debug::LogError("InfiniteScroll on " + name() + " has no scroll view around it; the list is off", this);
    SetEnabled(false);
    return;
  }
  if (!itemPrototype) {
    Debug::LogError("InfiniteScroll on " + name() + " has no row template; the list is off", this);
    SetEnabled(false);
    return;
  }
  scroll->SetHorizontal(direction == Direction::Horizontal);
  scroll->SetVertical(direction == Direction::Vertical);
  scroll->SetContent(Content());

  // The template is only a pattern and stays hidden; each copy is placed before it is switched on.
  itemPrototype->gameObject()->SetActive(false);
  for (int i = 0; i < instantateItemCount; ++i) {
    engine::GameObject* copy = engine::Instantiate(itemPrototype->gameObject(), transform());
    auto* row = dynamic_cast<engine::RectTransform*>(copy->transform());
    copy->SetName(std::to_string(i));
    Place(row, i);
    itemList.emplace_back(row);
    copy->SetActive(true);
    // The first rows are filled through the setup components; onUpdateItem is raised only for rows
    // that Update moves.
    for (auto* s : setups) s->OnUpdateItem(i, copy);
  }
  for (auto* s : setups) s->OnPostSetupItems();
  if (startEndAction) startEndAction();
}

void InfiniteScroll::Update() {
  float size = ItemScale();
  if (itemList.empty()) return;
  if (size <= 0) {
    // Rows of no size would recycle forever; the list stays as it is.
    if (!warnedSize_) Debug::LogWarning("InfiniteScroll on " + name() + " has rows of no size; not recycling", this);
    warnedSize_ = true;
    return;
  }
  // With 9 rows of 100, a position of -201 moves item 0's row to the back as item 9, and the
  // offset becomes -101. That is about one row from either limit, so a small wobble does not move
  // it back. The loop catches up after a jump of several rows.
  while (ScrollPosition() - diffPreFramePosition < -2 * size) {
    diffPreFramePosition -= size;
    auto row = itemList.front();
    itemList.pop_front();
    itemList.push_back(row);
    int itemNo = instantateItemCount + currentItemNo;
    Place(row.get(), itemNo);
    onUpdateItem.Invoke(itemNo, row ? row->gameObject() : nullptr);
    ++currentItemNo;
  }
  while (ScrollPosition() - diffPreFramePosition > 0) {
    diffPreFramePosition += size;
    auto row = itemList.back();
    itemList.pop_back();
    itemList.push_front(row);
    // Lowered before use, since the new front row is numbered one below the old one.
    --currentItemNo;
    Place(row.get(), currentItemNo);
    onUpdateItem.Invoke(currentItemNo, row ? row->gameObject() : nullptr);
  }
}

void InfiniteScroll::Reset() {
  if (!Content()) return;
  Content()->SetAnchoredPosition({0, 0});
  int i = 0;
  for (auto& row : itemList) Place(row.get(), i++);
  // Both counters go back with the content; otherwise the next Update would see a scroll that
  // never happened and move rows.
  diffPreFramePosition = 0;
  currentItemNo = 0;
}

void InfiniteScroll::RemapReferences(const engine::CloneMap& map) {
  map.Remap(itemPrototype);
  map.Remap(_rectTransform);
  for (auto& row : itemList) map.Remap(row);
  onUpdateItem.Remap(map);
}
