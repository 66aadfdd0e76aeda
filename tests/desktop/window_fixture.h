// The common part of the window tests: a private X server, a fresh store and engine, a real
// software-drawn window, and the frame, click and pixel helpers the tests drive it with.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frame/localization.h"
#include "platform/desktop/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/store/prefs.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/temp_dir.h"

namespace desktop_test {

class WindowFixture : public ::testing::Test {
 protected:
  // Starts the X server and clears the store; false when there is no Xvfb, and the caller
  // skips (a skip from here would not stop the caller's SetUp).
  bool StartDisplay() {
    xvfb = std::make_unique<XvfbDisplay>();
    if (!xvfb->ok()) return false;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    store::Prefs::Close();
    Localization::ResetInstance();
    return true;
  }
  void StartEngine() { eng = std::make_unique<engine::Engine>(std::make_shared<engine::FakeClock>()); }
  // Software drawing without vsync, so frames are identical on any machine.
  static desktop::WindowOptions SoftwareWindow() {
    desktop::WindowOptions options;
    options.software = true;
    options.vsync = false;
    return options;
  }
  void TearDown() override {
    window.Close();
    eng.reset();
    store::Prefs::Close();
    Localization::ResetInstance();
  }

  // Runs between the events and the engine step of every frame.
  virtual void BeforeStep() {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents();
      BeforeStep();
      eng->Step(1 / 60.0f);
      window.Render();
    }
  }
  static void PushButton(SDL_Point p, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x;
    e.button.y = p.y;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
  }
  // Press, three frames, release, three frames.
  void Click(SDL_Point p) {
    for (bool down : {true, false}) {
      PushButton(p, down);
      Frames(3);
    }
  }
  // Window pixels (top-left origin) of a widget's rectangle.
  SDL_Rect WidgetRect(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return {-1, -1, 0, 0};
    engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
    return {static_cast<int>(r.x), window.height() - static_cast<int>(r.y + r.height), static_cast<int>(r.width),
            static_cast<int>(r.height)};
  }
  // Pixels of a rectangle (every other one) that match a test.
  template <class Test>
  int Count(SDL_Rect r, Test test) {
    int n = 0;
    for (int y = r.y + 2; y < r.y + r.h - 2; y += 2)
      for (int x = r.x + 2; x < r.x + r.w - 2; x += 2) {
        SDL_Color px;
        if (window.ReadPixel(x, y, px) && test(px)) ++n;
      }
    return n;
  }
  // Screenshots go to the test's own folder, kept for a person to look at when the test fails.
  std::string Shot(const std::string& name) {
    shots.KeepOnFailure();
    return (shots / name).string();
  }

  test_support::TempDir shots{"window-test"};

  std::unique_ptr<XvfbDisplay> xvfb;
  std::unique_ptr<engine::Engine> eng;
  desktop::Window window;
};

}  // namespace desktop_test
