// The ad networks of a desktop run, behind the ads stand-in: house ads served by our own back-end
// ("/Ad/GetHouseAds", impressions and clicks reported through "/Ad/InsertHouseAdEvent"), and the
// same ads from a local file for runs without a network. Both draw in the game's window through
// HouseAdPresenter. The stand-in asks on its own thread; the networks do their work on the main
// loop (the back-end through the REST client's routines, so no frame waits for it).
//
//   auto sdks = sdk::MakeDesktopSdks(Tarvo::Ad::MakeAdNetwork("house", assets), dataFolder);
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_network.h"
#include "servicekit/ad_house_presenter.h"
#include "servicekit/records/house_ad_dto.h"

namespace Tarvo::Ad {

// The creative of the right format in the game's text language ("japanese", "english"); one
// without a language serves every language. Successive calls take turns among the candidates
// (turn counts calls). Nullopt when none fits.
std::optional<HouseAdDto> ChooseHouseAd(const std::vector<HouseAdDto>& creatives, sdk::AdFormat format,
                                        const std::string& language, std::size_t turn);
sdk::Creative ToCreative(const HouseAdDto& dto);
// The local file's rows: tab-separated id, format (banner, interstitial, rewarded, app-open),
// language, title, body, background colour, text colour, picture, link, reward seconds; "#"
// comments. A malformed row is skipped with an error log line.
std::vector<HouseAdDto> ParseHouseAdFile(const std::string& text);

class HouseAdNetworkBase : public sdk::AdNetwork {
 public:
  HouseAdNetworkBase();
  void RequestAd(const sdk::AdRequestInfo& request, std::function<void(const sdk::FillAnswer&)> answer) override;
  void Present(const sdk::Presentation& presentation, std::shared_ptr<sdk::PresentationEvents> events) override;
  void Dismiss(long presentationId) override;

  // The game's text language; the saved language choice unless set (tests).
  std::function<std::string()> language;
  HouseAdPresenter& presenter() { return *presenter_; }

 protected:
  using CreativesDone = std::function<void(std::optional<std::vector<HouseAdDto>> creatives, std::string error)>;
  // On the main loop: the creatives, or nullopt and why not.
  virtual void Creatives(CreativesDone done) = 0;
  // On the main loop: an impression or a click ("impression", "click") of a creative.
  virtual void Report(const sdk::Creative& /*creative*/, const std::string& /*kind*/) {}
  // On the main loop: the creatives had so far, without asking for them; null before.
  virtual const std::vector<HouseAdDto>* Known() const = 0;

 private:
  void Answer(const sdk::AdRequestInfo& request, const std::function<void(const sdk::FillAnswer&)>& answer,
              const std::optional<std::vector<HouseAdDto>>& creatives, const std::string& error);

  std::shared_ptr<HouseAdPresenter> presenter_;
  std::shared_ptr<std::size_t> turn_ = std::make_shared<std::size_t>(0);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Creatives fetched once from the back-end, then kept; a failed fetch is tried again at the next
// request (the stand-in's throttle keeps that from every frame).
class HouseAdNetwork final : public HouseAdNetworkBase {
 public:
  HouseAdNetwork();
  ~HouseAdNetwork() override;
  std::string name() const override { return "house"; }

 protected:
  void Creatives(CreativesDone done) override;
  void Report(const sdk::Creative& creative, const std::string& kind) override;
  const std::vector<HouseAdDto>* Known() const override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Creatives from a file under the assets folder, read at the first request.
class LocalFileAdNetwork final : public HouseAdNetworkBase {
 public:
  explicit LocalFileAdNetwork(std::filesystem::path file);
  std::string name() const override { return "local"; }

 protected:
  void Creatives(CreativesDone done) override;
  const std::vector<HouseAdDto>* Known() const override { return creatives_ ? &*creatives_ : nullptr; }

 private:
  std::filesystem::path file_;
  std::optional<std::vector<HouseAdDto>> creatives_;
};

// The offline creatives under the assets folder.
inline constexpr const char* kLocalHouseAdsFile = "ads/house_ads.tsv";

// The network a desktop run asks for by name: "house" (the back-end), "local" (the file
// kLocalHouseAdsFile under assetsFolder) or "scripted" (fills every request at once; for trying
// the game without either). Null for an unknown name.
std::shared_ptr<sdk::AdNetwork> MakeAdNetwork(const std::string& kind, const std::filesystem::path& assetsFolder);

}  // namespace Tarvo::Ad
