/*
 * Sets up the engine's global services around one window, runs the frame loop, then ends the run.
 * RunInWindow opens the window first and gives up at once if that fails; language, platform, link
 * opener and sound are set before boot, so the first scene already finds them. RunFrames turns a
 * closed window into a quit request, and the quit is delivered after the loop, while the sound
 * backend is still attached.
 */
#include "platform/desktop/desktop_app.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/desktop/mixer_audio.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"

namespace desktop {

// Links the game opens (store page, mail, web pages) go to the desktop's own handler; other
// schemes are refused so that no text from outside can start an arbitrary program.
bool OpenableUrl(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (url.rfind(scheme, 0) == 0) return true;
  return false;
}

void ApplySystemLanguage() {
  using engine::SystemLanguage;
  SystemLanguage language = SystemLanguage::English;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // Only the most preferred locale counts; a language not listed below leaves English.
    if (locales[0].language) {
      const char* l = locales[0].language;
      if (!std::strcmp(l, "ja")) language = SystemLanguage::Japanese;
      else if (!std::strcmp(l, "zh")) language = SystemLanguage::Chinese;
      else if (!std::strcmp(l, "ko")) language = SystemLanguage::Korean;
      else if (!std::strcmp(l, "fr")) language = SystemLanguage::French;
      else if (!std::strcmp(l, "de")) language = SystemLanguage::German;
      else if (!std::strcmp(l, "es")) language = SystemLanguage::Spanish;
    }
    SDL_free(locales);
  }
  engine::Application::SetSystemLanguage(language);
}

int RunInWindow(engine::Engine& eng, const RunOptions& options, const std::function<void()>& boot) {
  Window window;
  if (!window.Open(options.window)) return 1;
  ApplySystemLanguage();
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  engine::Application::SetUrlOpener([](const std::string& url) {
    if (!OpenableUrl(url)) {
      engine::Log::Warning("not opening a link of an unknown kind: " + url);
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning(std::string("cannot open link: ") + SDL_GetError());
  });
  window.onPause = [&eng](bool paused) { eng.SetPaused(paused); };
  std::shared_ptr<MixerAudio> audio;
  if (options.sound) {
    audio = std::make_shared<MixerAudio>();
    if (audio->ok()) engine::Audio::SetBackend(audio);
  }
  if (boot) boot();
  RunFrames(eng, window, options.maxFrames, options.afterFrame);
  // A run ended by maxFrames may have no quit request yet, so one is made before delivery.
  if (!engine::Application::quitRequested()) engine::Application::Quit();
  eng.DeliverQuit();
  // Detaches the mixer before the local audio pointer goes out of scope.
  engine::Audio::SetBackend(nullptr);
  return 0;
}

long RunFrames(engine::Engine& eng, Window& window, long maxFrames,
               const std::function<void(long frame, Window& window)>& afterFrame) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frameTicks = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  long frame = 0;
  for (; maxFrames == 0 || frame < maxFrames; ++frame) {
    bool open = window.PumpEvents();
    if (!open) engine::Application::Quit();
    eng.StepByClock();
    // The frame that quits is stepped but not drawn, passed to afterFrame or counted.
    if (engine::Application::quitRequested()) break;
    window.Render();
    if (afterFrame) afterFrame(frame, window);
    // Keep to 60 frames a second even where the display gives no vertical sync, and sleep out
    // frames that draw nothing.
    next += frameTicks;
    // next follows a fixed schedule, so sleep rounding does not add up. A lag of up to 4 frames is
    // caught up by not sleeping; a longer stall restarts the schedule at now instead of rushing
    // through the lost frames.
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next)
      SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    else if (now - next > frameTicks * 4)
      next = now;
  }
  return frame;
}

}  // namespace desktop
