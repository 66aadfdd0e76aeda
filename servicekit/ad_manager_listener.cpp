/*
 * Polls the shared status and picks the callback for it; with _loadedDestroy set, the component
 * goes after the first settled status even if that callback is empty.
 */
#include "servicekit/ad_manager_listener.h"

#include "servicekit/ad_manager.h"

namespace Tarvo::Ad {

void AdManagerListener::Update() {
  const Ad::AdStatus status = AdManager::AdStatus();
  if (status == Ad::AdStatus::FailedToLoad) {
    if (_failedToLoad) _failedToLoad();
  } else if (status == Ad::AdStatus::Loaded) {
    if (_loaded) _loaded();
  } else {
    return;
  }
  if (_loadedDestroy) {
    SetEnabled(false);
    engine::Destroy(this);
  }
}

}  // namespace Tarvo::Ad
