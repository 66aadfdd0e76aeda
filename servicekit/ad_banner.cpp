/*
 * Starts a coroutine that waits, then has the launcher, if set, load.
 */
#include "servicekit/ad_banner.h"

namespace Tarvo::Ad {

void AdBanner::Start() { StartCoroutine(LoadLater()); }

engine::Routine AdBanner::LoadLater() {
  co_await engine::WaitForSeconds(kStartWait);
  if (adLauncher) adLauncher->LoadAd({});
}

}  // namespace Tarvo::Ad
