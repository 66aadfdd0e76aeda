// Where the back-end and the online-match hub live. The addresses come from the settings asset
// "Url" (assets/Url); the app may point the game at another back-end or hub at start
// (UseBackend / UseHub, from its command line).
//
//   Tarvo::Url::User("Register")  ->  <domain>/Android/User/Register
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Tarvo {

class Url {
 public:
  class Environment {
   public:
    bool _testMode = false;
    std::string _android;
    std::string _ios;
    std::string _test;
    const std::string& Domain() const { return _testMode ? _test : _android; }
  };

  class HubURL {
   public:
    bool _testMode = false;
    std::string _url;
    std::string _test;
    std::string _suffix;  // domain of the numbered hub hosts
    std::string Domain(int32_t server) const;
  };

  Environment _mvc;
  HubURL _hub;
  // The analytics collector; empty: "/collect" on the back-end's domain.
  std::string _collect;

  // The asset, loaded from the resource path "Url" on first use and again once it has gone.
  static std::shared_ptr<Url> Instance();
  // Replaces the loaded asset (tests, or a game configured in code).
  static void SetInstance(std::shared_ptr<Url> url);

  // The asset's text form: "key = value" lines, "#" comments. Unknown keys are ignored; a
  // malformed line is skipped with an error log.
  static std::shared_ptr<Url> Parse(const std::string& text);

  // Points every service and the analytics collector at base (scheme and host, optional port,
  // no path), whatever the test flag says. False, with nothing changed, for anything that is not an http(s) base address.
  static bool UseBackend(const std::string& base);
  // Points every hub server number at one host.
  static bool UseHub(const std::string& host);

  static std::string _mvcUrl();
  static std::string Ad(const std::string& add);
  static std::string General(const std::string& add);
  static std::string Incentive(const std::string& add);
  static std::string InstallReferrer(const std::string& add);
  static std::string User(const std::string& add);
  static std::string FeedBack(const std::string& add);
  static std::string History(const std::string& add);
  static std::string Online(const std::string& add);
  static std::string Hub(int32_t server);
  // Where analytics hits go. Follows UseBackend.
  static std::string Collect();

  static constexpr const char* kResourcePath = "Url";

 private:
  static std::string Service(const char* service, const std::string& add);

  static std::shared_ptr<Url> _instance;
};

// Scheme and authority of an http(s) address with any trailing "/" removed; nullopt otherwise.
std::optional<std::string> NormalizeBaseAddress(const std::string& text);

}  // namespace Tarvo
