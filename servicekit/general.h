// Server-driven settings: the back-end's short list of rows (an id, five ints and five texts),
// fetched by a component of a screen and applied by the rows' ids. Rows the app does not know
// are left alone, so the list can carry rows for other apps.
//
//   row 1  the store-update announcement (MarketInduction)
//   row 2  the rating prompt's count, win-only switch and Japanese texts
//   row 3  the rating prompt's English texts
//   row 5  first board view, online play offered, online-opponent defaults (stored)
//   row 6  the exit dialog's link button (stored)
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "servicekit/records/general_json.h"

namespace Tarvo {

class General {
 public:
  using SuccessCallback = std::function<void(const GeneralJson&)>;
  using FailureCallback = std::function<void()>;

  // Posts an empty form to "GetGeneralList"; either callback may be empty.
  static void GetGeneralList(SuccessCallback success, FailureCallback failure);
};

}  // namespace Tarvo

// Fetches the list once in its life, when it starts, and applies it. The apply step touches
// only statics and the store, never this component, so a reply that lands after the screen has
// gone is applied all the same.
class GeneralController : public engine::Component {
 public:
  // Counted results before the rating flow may open; -1 turns the rating check off. Both keep
  // their defaults until a row 2 arrives in this run; neither is stored.
  static inline int RateDialogShowCount = 3;
  // Non-zero: the rating flow opens only after a win.
  static inline int RateDialogShowWin = 0;

  bool Shown = false;

  // Applies the rows in list order, a later row overriding an earlier one with the same id.
  // Absent rows are skipped.
  static void Apply(const Tarvo::GeneralJson& reply);

 protected:
  void Start() override;
};

// Fetches the list and writes "Success" or "Failure" to the debug log.
class GeneralSample : public engine::Component {
 protected:
  void Start() override;
};
