/*
 * Drives a launcher by hand and shows what comes back. Load, Show and the event handlers put their
 * lines at the front of _temp, and Update moves that text above the log's old content, so the
 * newest line is on top. _update holds the spin animation while a load is pending.
 */
#include "servicekit/ad_main_sample.h"

#include "frame/debug.h"
#include "platform/engine/transform.h"

namespace Tarvo::Ad {

std::string AdMainSample::ViewName() const {
  if (!_adLauncher) return "";
  auto view = _adLauncher->CurrenrtAdView();
  return view ? view->ClassName() : "";
}

void AdMainSample::Load() {
  engine::Ref<engine::Image> image = _image;
  // Set before LoadAd, so that an answer arriving during that call finds the animation in place
  // and can clear it. The lambda holds its own image handle and stops turning once the image is
  // gone.
  _update = [image] {
    if (!image) return;
    auto* t = image->transform();
    t->SetEulerAngles({0, 0, t->eulerAngles().z + 2});
  };
  if (_adLauncher) _adLauncher->LoadAd({AdListener(this)});
  _temp = ViewName() + " : LoadAd\n" + _temp;
}

void AdMainSample::Show() {
  if (_adLauncher) _adLauncher->ShowAd({});
  _temp = ViewName() + " : ShowAd\n" + _temp;
}

void AdMainSample::SwitchActive(engine::GameObject* g) {
  if (engine::IsAlive(g)) g->SetActive(!g->activeSelf());
}

void AdMainSample::OnAdLoaded(const AdArgs&) {
  Note("OnAdLoaded");
  _update = nullptr;
}

void AdMainSample::OnAdFailedToLoad(const AdArgs&) {
  Note("OnAdFailedToLoad");
  _update = nullptr;
}

void AdMainSample::Note(const std::string& event) {
  Debug::Log("########## " + event);
  _temp = ViewName() + " : " + event + "\n" + _temp;
}

void AdMainSample::Update() {
  if (_update) _update();
  if (_temp.empty()) return;
  if (_log) _log->SetText(_temp + "\n" + _log->text());
  _temp.clear();
}

}  // namespace Tarvo::Ad
