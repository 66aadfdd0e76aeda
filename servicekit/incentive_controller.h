// The components of the campaigns: a controller that judges its spot and tells its listeners,
// the campaign dialog that fetches the list when it starts and shows the winning row, and a
// diagnostic sample.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"
#include "servicekit/incentive.h"

namespace Tarvo {

class IncentiveController : public engine::Component {
 public:
  int _spot = 0;
  bool _onEnable = false;
  std::vector<engine::Ref<IncentiveEventBase>> _incentiveEventList;

  const std::shared_ptr<Incentive>& GetIncentive() const { return _incentive; }
  const std::optional<IncentiveDto>& GetIncentiveDto() const { return _incentiveDto; }

  bool Judge();
  // Both need a chosen row; with none (or no link) they do nothing.
  void Last();
  void OpenUrl();

 protected:
  void OnEnable() override;

  std::shared_ptr<Incentive> _incentive;
  std::optional<IncentiveDto> _incentiveDto;
};

}  // namespace Tarvo

// The campaign dialog of its spot.
class IncentiveManager2 : public engine::Cloneable<IncentiveManager2, Tarvo::IncentiveController> {
 public:
  engine::Ref<engine::GameObject> incentiveDialog;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Text> yesButtonText;
  engine::Ref<engine::Text> noButtonText;

  void DefaultSet(const Tarvo::IncentiveJson& ij);
  void ShowDilog(Tarvo::IncentiveController* ic);
  void Yes();
  void No();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
};

// Fetches its own list, judges spot 1 and writes what it found to the debug log.
class IncentiveSample : public engine::Cloneable<IncentiveSample, Tarvo::IncentiveController> {
 public:
  void Success(const Tarvo::IncentiveJson& incentiveJson);
  void Failure();
  void ShowDilog() {}
  void Yes() { Last(); }

 protected:
  void Start() override;
};
