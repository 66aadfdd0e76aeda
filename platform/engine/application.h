// Facts about the app and the device, all injectable (tests and the desktop layer set them), and
// the app-wide events: pause/resume and quit.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class SystemLanguage { Japanese, English, Chinese, Korean, French, German, Spanish, Unknown };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class Application {
 public:
  // Development build switch.
  static bool isDebugBuild();
  static void SetIsDebugBuild(bool on);
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage l);
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);
  static std::string version();
  static void SetVersion(std::string v);
  static std::string identifier();
  static void SetIdentifier(std::string id);
  // The name players know the app by (mail subjects, analytics).
  static std::string productName();
  static void SetProductName(std::string name);
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);

  // Records the URL; hands it to the opener when one is set (the desktop layer sets one).
  static void OpenURL(const std::string& url);
  static std::string lastOpenedURL();
  static void SetUrlOpener(std::function<void(const std::string&)> opener);

  // Asks the frame loop to end: at the end of the frame every component gets OnApplicationQuit
  // and the quit listeners run; then quitRequested() is true.
  static void Quit();
  static bool quitRequested();
  static bool isPaused();

  // Listeners beside the components' own callbacks (the key-value store saves here). The id
  // removes them.
  static int AddPauseListener(std::function<void(bool paused)> fn);
  static int AddQuitListener(std::function<void()> fn);
  static void RemoveListener(int id);
};

class SystemInfo {
 public:
  static std::string deviceUniqueIdentifier();
  static std::string deviceModel();
  // e.g. "Android OS 13 / API-33"
  static std::string operatingSystem();
  static int apiLevel();
  static void Set(std::string uniqueId, std::string model, std::string os, int apiLevel);
};

}  // namespace engine
