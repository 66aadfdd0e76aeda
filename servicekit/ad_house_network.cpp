/*
 * Answers ad requests with house creatives taken from the back-end or a local file. RequestAd
 * moves to the main loop, gets the list from the derived class's Creatives, and Answer picks one
 * by format, language and turn. Present passes a filled ad to the presenter, whose impressions and
 * clicks come back to Report. Posted work and replies can land after the network is gone, so
 * callbacks test a weak pointer before they touch it.
 */
#include "servicekit/ad_house_network.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "frame/debug.h"
#include "frame/save_data.h"
#include "platform/engine/main_thread.h"
#include "platform/sdk/scripted_ad_network.h"
#include "servicekit/records/house_ad_json.h"
#include "servicekit/rest_request.h"
#include "servicekit/url.h"

namespace Tarvo::Ad {

namespace {

HouseAdFormat ToHouseFormat(sdk::AdFormat format) {
  switch (format) {
    case sdk::AdFormat::Banner: return HouseAdFormat::Banner;
    case sdk::AdFormat::Interstitial: return HouseAdFormat::Interstitial;
    case sdk::AdFormat::Rewarded: return HouseAdFormat::Rewarded;
    case sdk::AdFormat::AppOpen: return HouseAdFormat::AppOpen;
  }
  // Reached only by a value outside the four cases.
  return HouseAdFormat::Banner;
}

// Tries the values 0 to kHouseAdFormatCount - 1, so the enum must stay without gaps. The name must
// match exactly, case included.
std::optional<HouseAdFormat> FormatByName(const std::string& name) {
  for (int32_t f = 0; f < kHouseAdFormatCount; ++f)
    if (HouseAdFormatName(static_cast<HouseAdFormat>(f)) == name) return static_cast<HouseAdFormat>(f);
  return std::nullopt;
}

// The whole text must be one number: "12" gives 12, while "12a", " 12", "+5", an empty text and a
// value beyond 32 bits give nullopt.
std::optional<int32_t> ToInt(const std::string& text) {
  int32_t v = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<std::string> Field(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

std::optional<HouseAdDto> ChooseHouseAd(const std::vector<HouseAdDto>& creatives, sdk::AdFormat format,
                                        const std::string& language, std::size_t turn) {
  std::vector<const HouseAdDto*> candidates;
  for (const auto& c : creatives) {
    if (c.format != ToHouseFormat(format)) continue;
    // A row without a language passes; otherwise the comparison is exact, case included.
    if (c.language && !c.language->empty() && *c.language != language) continue;
    candidates.push_back(&c);
  }
  if (candidates.empty()) return std::nullopt;
  // The empty check above also keeps this from dividing by zero. With three candidates, turn 4
  // picks index 1, the second.
  return *candidates[turn % candidates.size()];
}

sdk::Creative ToCreative(const HouseAdDto& dto) {
  sdk::Creative c;
  c.id = std::to_string(dto.id);
  c.title = dto.title.value_or("");
  c.body = dto.body.value_or("");
  c.imageUrl = dto.imageName.value_or("");
  c.clickUrl = dto.clickUrl.value_or("");
  if (dto.format == HouseAdFormat::Rewarded) {
    c.rewardType = "reward";
    c.rewardAmount = 1;
  }
  c.paidValueMicros = 0;  // our own ads earn nothing
  if (dto.backgroundColor) c.extras["backgroundColor"] = *dto.backgroundColor;
  if (dto.textColor) c.extras["textColor"] = *dto.textColor;
  // Written even when 0, which the presenter reads as no value and replaces with 5 seconds; it
  // cuts longer times to 60.
  c.extras["rewardSeconds"] = std::to_string(dto.rewardSeconds);
  // Left out for a creative that serves every language. The presenter compares it with the current
  // language to decide whether a shown ad needs replacing.
  if (dto.language) c.extras["language"] = *dto.language;
  return c;
}

std::vector<HouseAdDto> ParseHouseAdFile(const std::string& text) {
  std::vector<HouseAdDto> rows;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in the log is the line's place in the file.
    ++number;
    // A file with CRLF line ends leaves the "\r" here, where it would stick to the last cell and
    // make its number unreadable.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream cellsIn(line);
    std::string cell;
    while (std::getline(cellsIn, cell, '\t')) cells.push_back(cell);
    // getline gives no cell after a final tab. A row with its reward seconds left empty would
    // yield nine cells; this adds the tenth.
    if (line.back() == '\t') cells.emplace_back();
    auto id = cells.size() == 10 ? ToInt(cells[0]) : std::nullopt;
    auto format = cells.size() == 10 ? FormatByName(cells[1]) : std::nullopt;
    // The count is tested before the cells are indexed. An empty last cell counts as 0, but text
    // that is not a number rejects the row.
    auto seconds = cells.size() == 10 ? ToInt(cells[9].empty() ? "0" : cells[9]) : std::nullopt;
    if (!id || !format || !seconds) {
      Debug::LogError("House ads file: line " + std::to_string(number) + " is not understood; skipped");
      continue;
    }
    HouseAdDto dto;
    dto.id = *id;
    dto.format = *format;
    dto.language = Field(cells[2]);
    dto.title = Field(cells[3]);
    dto.body = Field(cells[4]);
    dto.backgroundColor = Field(cells[5]);
    dto.textColor = Field(cells[6]);
    dto.imageName = Field(cells[7]);
    dto.clickUrl = Field(cells[8]);
    dto.rewardSeconds = *seconds;
    rows.push_back(std::move(dto));
  }
  return rows;
}

// The presenter is shared and may outlive the network, so its callbacks check alive_ before using
// this. They read the language member at each call, so one set later takes effect.
HouseAdNetworkBase::HouseAdNetworkBase() : presenter_(std::make_shared<HouseAdPresenter>()) {
  language = [] { return SaveData::Japanese() ? std::string("japanese") : std::string("english"); };
  std::weak_ptr<bool> alive = alive_;
  presenter_->language = [this, alive] { return alive.expired() ? std::string() : language(); };
  presenter_->creativeFor = [this, alive](sdk::AdFormat format, const std::string& lang) -> std::optional<sdk::Creative> {
    // Uses only what has already been had, so a language switch under a shown ad starts no fetch.
    // Turn 0 picks the first match and leaves the rotation alone.
    const std::vector<HouseAdDto>* known = alive.expired() ? nullptr : Known();
    if (!known) return std::nullopt;
    auto chosen = ChooseHouseAd(*known, format, lang, 0);
    if (!chosen) return std::nullopt;
    return ToCreative(*chosen);
  };
}

void HouseAdNetworkBase::RequestAd(const sdk::AdRequestInfo& request,
                                   std::function<void(const sdk::FillAnswer&)> answer) {
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([this, alive, request, answer = std::move(answer)] {
    if (alive.expired()) return;
    Creatives([this, alive, request, answer](std::optional<std::vector<HouseAdDto>> creatives, std::string error) {
      // Checked a second time because a fetch can take long enough for the network to go
      // meanwhile. The answer is then not called.
      if (alive.expired()) return;
      Answer(request, answer, creatives, error);
    });
  });
}

void HouseAdNetworkBase::Answer(const sdk::AdRequestInfo& request,
                                const std::function<void(const sdk::FillAnswer&)>& answer,
                                const std::optional<std::vector<HouseAdDto>>& creatives, const std::string& error) {
  sdk::FillAnswer a;
  // No list at all is a network error; a list with nothing suitable, even an empty one, is a
  // no-fill. The turn advances whenever there is a list and is shared by all formats, so a banner
  // request also moves the interstitials along.
  if (!creatives) {
    a.kind = sdk::FillAnswer::Kind::Error;
    a.code = sdk::AdErrorCode::NetworkError;
    a.message = error;
  } else if (auto chosen = ChooseHouseAd(*creatives, request.format, language(), (*turn_)++)) {
    a.creative = ToCreative(*chosen);
  } else {
    a.kind = sdk::FillAnswer::Kind::NoFill;
    a.message = std::string("no house ad for ") + sdk::AdFormatName(request.format) + " in " + language();
  }
  answer(a);
}

void HouseAdNetworkBase::Present(const sdk::Presentation& presentation, std::shared_ptr<sdk::PresentationEvents> events) {
  std::weak_ptr<bool> alive = alive_;
  // Both hooks are set at the first presentation. If onImpression was already set, onClick is left
  // as it is too.
  if (!presenter_->onImpression) {
    presenter_->onImpression = [this, alive](const sdk::Creative& c) {
      if (!alive.expired()) Report(c, "impression");
    };
    presenter_->onClick = [this, alive](const sdk::Creative& c) {
      if (!alive.expired()) Report(c, "click");
    };
  }
  presenter_->Present(presentation, std::move(events));
}

void HouseAdNetworkBase::Dismiss(long presentationId) { presenter_->Dismiss(presentationId); }

// Held apart from the network so that a late reply can find out through a weak pointer that it is
// gone. creatives stays empty until a fetch succeeds.
struct HouseAdNetwork::State {
  std::optional<std::vector<HouseAdDto>> creatives;
  bool fetching = false;
  std::vector<CreativesDone> waiting;
};

HouseAdNetwork::HouseAdNetwork() : state_(std::make_shared<State>()) {}
HouseAdNetwork::~HouseAdNetwork() = default;

// A known list is handed over at once, within the call. Otherwise the caller waits, and requests
// made during a fetch share its result.
void HouseAdNetwork::Creatives(CreativesDone done) {
  if (state_->creatives) {
    done(state_->creatives, "");
    return;
  }
  // Queued before the fetching test, so the caller that starts the fetch is served by the same
  // loop as the others.
  state_->waiting.push_back(std::move(done));
  if (state_->fetching) return;
  state_->fetching = true;
  std::weak_ptr<State> weak = state_;
  auto finish = [weak](std::optional<std::vector<HouseAdDto>> creatives, const std::string& error) {
    auto state = weak.lock();
    if (!state) return;
    state->fetching = false;
    state->creatives = creatives;
    // The list is taken out and fetching reset before the callbacks run, since one of them may
    // call Creatives again and add to waiting. The locked state stays alive until the loop ends.
    auto waiting = std::move(state->waiting);
    state->waiting.clear();
    for (auto& w : waiting) w(creatives, error);
  };
  using Tarvo3::Mvc::Core::RestRequest;
  RestRequest::SendWebRequest<HouseAdJson>(
      Url::Ad("GetHouseAds"), RestRequest::Dictionary{},
      [finish](const HouseAdJson& reply) {
        std::vector<HouseAdDto> rows;
        // A reply without a list counts as a success with no rows: it is kept, and later requests
        // get a no-fill without another fetch.
        if (reply.houseAdList)
          for (const auto& row : *reply.houseAdList)
            if (row) rows.push_back(*row);
        finish(std::move(rows), "");
      },
      [finish](RestRequest::WebRequestPtr) { finish(std::nullopt, "the house ads could not be fetched"); }, 10);
}

const std::vector<HouseAdDto>* HouseAdNetwork::Known() const {
  return state_->creatives ? &*state_->creatives : nullptr;
}

void HouseAdNetwork::Report(const sdk::Creative& creative, const std::string& kind) {
  using Tarvo3::Mvc::Core::RestRequest;
  // Sent with empty callbacks, so a report that fails is neither retried nor noticed here.
  RestRequest::SendWebRequest<Tarvo3::Mvc::Core::MessagePackObjectBase>(
      Url::Ad("InsertHouseAdEvent"), RestRequest::Dictionary{{"creativeId", creative.id}, {"kind", kind}}, {}, {},
      10);
}

LocalFileAdNetwork::LocalFileAdNetwork(std::filesystem::path file) : file_(std::move(file)) {}

void LocalFileAdNetwork::Creatives(CreativesDone done) {
  if (!creatives_) {
    std::ifstream in(file_);
    if (!in) {
      Debug::LogError("House ads file " + file_.string() + " cannot be read; no ads offline");
      // An empty list, not a missing one: the file is not tried again, the error is logged once,
      // and requests get a no-fill, not a network error.
      creatives_.emplace();
    } else {
      std::stringstream text;
      text << in.rdbuf();
      creatives_ = ParseHouseAdFile(text.str());
    }
  }
  done(creatives_, "");
}

// Names match exactly, case included, and only "local" uses assetsFolder.
std::shared_ptr<sdk::AdNetwork> MakeAdNetwork(const std::string& kind, const std::filesystem::path& assetsFolder) {
  if (kind == "house") return std::make_shared<HouseAdNetwork>();
  if (kind == "local") return std::make_shared<LocalFileAdNetwork>(assetsFolder / kLocalHouseAdsFile);
  if (kind == "scripted") return std::make_shared<sdk::ScriptedAdNetwork>();
  return nullptr;
}

}  // namespace Tarvo::Ad
