#include "servicekit/ad_house_presenter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "frame/debug.h"
#include "frame/localization.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_event_system.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"

namespace Tarvo::Ad {

namespace {

// Takes exactly "#rrggbb" in either case and returns it opaque: "#ff8000" gives 255, 128 and 0,
// each divided by 255. One bad digit rejects the whole colour, so a half-parsed mix is not shown.
engine::Color ParseColor(const std::string& hex, engine::Color fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  auto channel = [&](size_t at) -> int {
    int v = 0;
    for (size_t i = at; i < at + 2; ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[i])));
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return -1;
      // Each digit shifts the former by one hex place: "f8" gives 15 * 16 + 8 = 248.
      v = v * 16 + d;
    }
    return v;
  };
  int r = channel(1), g = channel(3), b = channel(5);
  if (r < 0 || g < 0 || b < 0) return fallback;
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

std::string Extra(const sdk::Creative& c, const std::string& key) {
  auto it = c.extras.find(key);
  return it == c.extras.end() ? std::string() : it->second;
}

// Seconds a rewarded ad stays up before its reward: the creative's own, 5 when it gives none.
int RewardSeconds(const sdk::Creative& c) {
  std::string text = Extra(c, "rewardSeconds");
  int seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Empty, partly numeric, zero and negative texts all get the default: "", "5s", "0" and "-3"
  // each give 5.
  if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) return 5;
  // The cap keeps a mistaken row from holding the player for longer than a minute: "600" gives 60.
  return std::min(seconds, 60);
}

// The back key closes a full-screen ad as its close button does. It is taken before any
// component's Update, so the screen under the ad never sees it.
class BackKeyCloses : public engine::Component {
 public:
  engine::Ref<engine::Button> close;

 protected:
  void OnEnable() override {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (!eng) return;
    engine::Ref<BackKeyCloses> self(this);
    system_ = eng->AddSystem(engine::FrameStage::BeforeUpdate, [self] {
      if (self && self->close && engine::Input::TakeKeyDown(engine::KeyCode::Escape)) self->close->Press();
    });
  }
  void OnDisable() override {
    if (engine::Engine* eng = engine::Engine::CurrentOrNull(); eng && system_) eng->RemoveSystem(system_);
    system_ = 0;
  }

 private:
  int system_ = 0;
};

// Counts a rewarded ad's seconds on real time (the game may be paused under it) and grants the
// reward once they have passed.
class RewardCountdown : public engine::Component {
 public:
  float remaining = 0;
  bool granted = false;
  engine::Ref<engine::Text> label;
  std::shared_ptr<sdk::PresentationEvents> events;
  sdk::Reward reward;

 protected:
  void Update() override {
    if (granted) return;
    remaining -= engine::Time::unscaledDeltaTime();
    if (remaining <= 0) {
      granted = true;
      if (label) label->SetText(Localization::GetText("ad2"));
      if (events) events->Rewarded(reward);
      return;
    }
    // Read every frame, so a language switched under the ad shows at once.
    if (label)
      label->SetText(Localization::GetText("ad0") + std::to_string(static_cast<int>(std::ceil(remaining))) +
                     Localization::GetText("ad1"));
  }
};

// The parts of a built ad that show its creative.
struct AdParts {
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> body;  // none on a banner, whose one line holds both
};

void Dress(const AdParts& parts, const sdk::Creative& c) {
  auto background = ParseColor(Extra(c, "backgroundColor"), {0.12f, 0.16f, 0.22f, 1});
  auto foreground = ParseColor(Extra(c, "textColor"), engine::Color::white());
  if (engine::Image* image = parts.background.get()) image->SetColor(background);
  if (engine::Text* title = parts.title.get()) {
    title->SetText(parts.body ? c.title : c.title + "  " + c.body);
    title->SetColor(foreground);
  }
  if (engine::Text* body = parts.body.get()) {
    body->SetText(c.body);
    body->SetColor(foreground);
  }
}

// A creative made for one language that is not the one given.
bool OtherLanguage(const sdk::Creative& c, const std::string& language) {
  std::string own = Extra(c, "language");
  return !own.empty() && own != language;
}

// Redraws an ad on the screen in the player's new language when it is switched under it (a
// banner stays up through the options screen).
class LanguageFollower : public engine::Component {
 public:
  std::weak_ptr<HouseAdPresenter> presenter;
  std::shared_ptr<sdk::Creative> shown;
  sdk::AdFormat format = sdk::AdFormat::Banner;
  std::string shownLanguage;
  AdParts parts;
  std::function<std::string()> language;
  std::function<std::optional<sdk::Creative>(sdk::AdFormat, const std::string&)> creativeFor;

 protected:
  void Update() override {
    if (!language || presenter.expired()) return;
    std::string now = language();
    if (now == shownLanguage) return;
    shownLanguage = now;
    if (!OtherLanguage(*shown, now) || !creativeFor) return;
    if (auto c = creativeFor(format, now)) {
      *shown = std::move(*c);
      Dress(parts, *shown);
    }
  }
};

}  // namespace

sdk::Creative HouseAdPresenter::InCurrentLanguage(const sdk::Creative& creative, sdk::AdFormat format) const {
  if (!language || !creativeFor) return creative;
  std::string now = language();
  if (!OtherLanguage(creative, now)) return creative;
  return creativeFor(format, now).value_or(creative);
}

// The scheme is compared in lower case, so an upper-case one passes as well. Text without one of
// the two schemes is refused.
bool HouseAdPresenter::OpenableLink(const std::string& url) {
  std::string lower = url;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!(lower.starts_with("https://") || lower.starts_with("http://"))) return false;
  // A host must follow, and no control characters may ride along to the desktop's opener.
  auto rest = lower.substr(lower.find("//") + 2);
  // Refuses a bare scheme and one followed by a third slash, where the host would be empty.
  if (rest.empty() || rest[0] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void HouseAdPresenter::Present(const sdk::Presentation& presentation, std::shared_ptr<sdk::PresentationEvents> events) {
  // The task holds the presenter weakly, so one destroyed before the task runs is skipped.
  // weak_from_this needs the presenter to be owned by a shared_ptr.
  std::weak_ptr<HouseAdPresenter> weak = weak_from_this();
  engine::MainThread::Post([weak, presentation, events] {
    if (auto self = weak.lock()) self->Build(presentation, events);
  });
}

void HouseAdPresenter::Dismiss(long presentationId) {
  std::weak_ptr<HouseAdPresenter> weak = weak_from_this();
  engine::MainThread::Post([weak, presentationId] {
    if (auto self = weak.lock()) self->TakeDown(presentationId);
  });
}

// An unknown id is ignored, so a Dismiss that follows the player's own close does no harm. The
// reference is tested because the canvas may already be gone.
void HouseAdPresenter::TakeDown(long presentationId) {
  auto it = shown_.find(presentationId);
  if (it == shown_.end()) return;
  if (it->second) engine::Destroy(it->second.get());
  shown_.erase(it);
}

void HouseAdPresenter::Clicked(const sdk::Creative& creative, const std::shared_ptr<sdk::PresentationEvents>& events) {
  // The click is counted before the link is checked, so it is reported even when the link is not
  // opened.
  events->Clicked();
  if (onClick) onClick(creative);
  if (OpenableLink(creative.clickUrl))
    engine::Application::OpenURL(creative.clickUrl);
  else
    Debug::LogWarning("House ad " + creative.id + ": its link is not a web address; not opened");
}

void HouseAdPresenter::Build(const sdk::Presentation& p, std::shared_ptr<sdk::PresentationEvents> events) {
  if (events->over()) return;
  TakeDown(p.id);
  using engine::Vector2;
  // Filled in the language of the load; shown in that of the moment.
  auto shown = std::make_shared<sdk::Creative>(InCurrentLanguage(p.creative, p.format));
  const sdk::Creative& c = *shown;
  AdParts parts;
  auto* canvas = engine::ui::CreateCanvas(kCanvasName, {1080, 1920}, 0, kSortingOrder);
  engine::DontDestroyOnLoad(canvas);
  if (!engine::EventSystem::current()) {
    // A scene without one still lets the player close the ad.
    engine::ui::CreateEventSystem("House Ad EventSystem")->transform()->SetParent(canvas->transform());
  }
  shown_[p.id] = canvas;
  auto* root = canvas->transform();
  std::weak_ptr<HouseAdPresenter> weak = weak_from_this();
  auto click = [weak, shown, events] {
    if (auto self = weak.lock()) self->Clicked(*shown, events);
  };
  auto* follower = canvas->AddComponent<LanguageFollower>();
  follower->presenter = weak;
  follower->shown = shown;
  follower->format = p.format;
  follower->language = language;
  follower->creativeFor = creativeFor;
  if (language) follower->shownLanguage = language();

  if (p.format == sdk::AdFormat::Banner) {
    // One strip height on every screen: the game's layouts keep exactly this much free at the
    // bottom, which a height following the adaptive size would not match.
    const float height = kBannerStripHeight;
    auto* strip = engine::ui::CreateButton(kClickArea, root, {0, height});
    auto* rect = strip->GetComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 0});
    parts.background = strip->GetComponent<engine::Image>();
    auto* text = engine::ui::CreateText("House Ad Title", strip->transform(), "", 36, {1000, height});
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    parts.title = text;
    Dress(parts, c);
    follower->parts = parts;
    strip->onClick().AddListener(click);
    events->Impression();
    if (onImpression) onImpression(c);
    return;
  }

  // Full screen: a blocking backdrop, the creative's panel (a click opens its link) and the close
  // button on top. The backdrop is opaque, as a phone's full-screen ad is: the countdown and the
  // close button would otherwise be read against the game's own buttons.
  auto* backdrop = engine::ui::CreateImage("House Ad Backdrop", root, {0, 0}, {0, 0, 0, 1});
  backdrop->GetComponent<engine::RectTransform>()->Stretch();
  auto* panel = engine::ui::CreateButton(kClickArea, root, {900, 1300});
  parts.background = panel->GetComponent<engine::Image>();
  panel->onClick().AddListener(click);
  auto* title = engine::ui::CreateText("House Ad Title", panel->transform(), "", 64, {820, 200});
  title->SetAlignment(engine::TextAnchor::MiddleCenter);
  title->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 400});
  auto* body = engine::ui::CreateText("House Ad Body", panel->transform(), "", 40, {820, 600});
  body->SetAlignment(engine::TextAnchor::MiddleCenter);
  parts.title = title;
  parts.body = body;
  Dress(parts, c);
  follower->parts = parts;

  auto* close = engine::ui::CreateButton(kCloseButton, root, {140, 140}, "X");
  close->GetComponent<engine::RectTransform>()->SetAnchoredPosition({400, 760});
  long id = p.id;
  close->onClick().AddListener([weak, events, id] {
    events->Closed();
    if (auto self = weak.lock()) self->TakeDown(id);
  });
  canvas->AddComponent<BackKeyCloses>()->close = close;

  if (p.format == sdk::AdFormat::Rewarded) {
    auto* label = engine::ui::CreateText(kCountdown, root, "", 40, {800, 80});
    label->SetColor(engine::Color::white());
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -760});
    auto* countdown = canvas->AddComponent<RewardCountdown>();
    countdown->remaining = static_cast<float>(RewardSeconds(c));
    countdown->label = label;
    countdown->events = events;
    countdown->reward = {c.rewardType.empty() ? "reward" : c.rewardType, c.rewardAmount > 0 ? c.rewardAmount : 1};
  }
  events->Opened();
  events->Impression();
  if (onImpression) onImpression(c);
}

}  // namespace Tarvo::Ad
