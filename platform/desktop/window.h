// The game's window: an SDL2 window and renderer, its events fed to the engine's input as one
// frame's worth, and each frame drawn as the cameras' world views with the UI on top.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/font_finder.h"
#include "platform/desktop/text_renderer.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/world_renderer.h"

namespace desktop {

struct WindowOptions {
  int width = 540;  // portrait 9:16
  int height = 960;
  std::string title = "Chess";
  bool vsync = true;
  // A software renderer reads back exactly what it drew (window tests).
  bool software = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (with a log line) when SDL or the window cannot start.
  bool Open(const WindowOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Starts the engine's input frame and feeds it this frame's events. False once the window's
  // close button was pressed (or the process was asked to quit).
  bool PumpEvents();
  // Draws the world and the UI and shows the frame.
  void Render();
  // The last drawn frame as a 24-bit BMP file.
  bool SaveScreenshot(const std::string& path);
  // Colour of one pixel of the last drawn frame, top-left origin.
  bool ReadPixel(int x, int y, SDL_Color& color);

  // Called when the window is minimised (true) or shown again (false), as a phone pauses an app.
  std::function<void(bool paused)> onPause;

  SDL_Renderer* renderer() const { return renderer_; }
  WorldRenderer* world() const { return world_.get(); }
  int width() const { return outputWidth_; }
  int height() const { return outputHeight_; }

 private:
  void UpdateSize();
  void PresentBlank();
  engine::Vector2 ToEngine(int x, int y) const;
  void HandleKey(const SDL_KeyboardEvent& key, bool down);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the frame, kept so it can be read back after presenting
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  int outputWidth_ = 0, outputHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool mouseDown_ = false;
};

}  // namespace desktop
