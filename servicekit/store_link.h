// The app's page in the app store. On a device the market link goes to the store app; the
// desktop has no store, so there the same link opens the store's web page for the package,
// an http(s) address kept in WebPage.
//
//   Tarvo::StoreLink::Open(SaveData::MarketURL());
//   // Android:  market://details?id=<package>
//   // desktop:  https://play.google.com/store/apps/details?id=<package>
#pragma once

#include <string>

namespace Tarvo {

class StoreLink {
 public:
  static constexpr const char* MarketPrefix = "market://details?";
  static constexpr const char* DefaultWebPage = "https://play.google.com/store/apps/details?";

  // The web page that stands for the store on a platform without one; the market link's query
  // ("id=<package>") follows it.
  static const std::string& WebPage();
  // False, with nothing changed, for anything but an http(s) address.
  static bool SetWebPage(const std::string& address);

  // The link to open on this platform: a market link becomes the web page where there is no
  // store app; anything else is returned as it is.
  static std::string ForPlatform(const std::string& link);
  // Opens ForPlatform(link) with the platform's link opener.
  static void Open(const std::string& link);
};

}  // namespace Tarvo
