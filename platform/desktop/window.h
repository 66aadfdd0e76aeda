// The game's window: an SDL2 window and renderer, its events fed to the engine's input as one
// frame's worth, and each frame drawn as the cameras' world views with the UI on top.
//
// The game is laid out for a 9:16 portrait screen: the window shows it in the largest 9:16
// rectangle that fits, centred between black bars (left and right in a wide window, above and
// below in a tall one). That rectangle is the engine's screen, so cameras, canvases and pointer
// routing all agree with what is drawn; presses on the bars reach nothing.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/draw_commands.h"
#include "platform/desktop/font_finder.h"
#include "platform/desktop/text_renderer.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/world_renderer.h"

namespace desktop {

struct WindowOptions {
  int width = 540;  // portrait 9:16
  int height = 960;
  // The window cannot be made smaller than this, so that the smallest texts stay readable.
  int minWidth = 360;
  int minHeight = 640;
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
  // Draws the world and the UI and shows the frame, unless the frame would look exactly like the
  // one on screen, or the window is hidden or minimised: then nothing is drawn. True when a
  // frame was shown.
  bool Render();
  // Draws and shows the next frame even when it looks like the last one.
  void Invalidate() { shown_ = false; }
  // Whether the window can be seen (shown and not minimised).
  bool visible() const;
  // The last drawn frame as a 24-bit BMP file.
  bool SaveScreenshot(const std::string& path);
  // Colour of one pixel of the last drawn frame, top-left origin.
  bool ReadPixel(int x, int y, SDL_Color& color);

  // Called when the window is minimised (true) or shown again (false), as a phone pauses an app.
  std::function<void(bool paused)> onPause;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  WorldRenderer* world() const { return world_.get(); }
  // The window's drawing area in pixels (the engine's screen lies inside it).
  int width() const { return outputWidth_; }
  int height() const { return outputHeight_; }
  // Where the game's 9:16 screen lies in the window, in pixels from the top-left.
  SDL_Rect content() const { return content_; }
  // The window pixel (top-left origin) of an engine screen point (bottom-left origin).
  SDL_Point PixelOf(engine::Vector2 screen) const;
  // Frames drawn and shown so far, and frames skipped because nothing changed (benchmarks, tests).
  long framesShown() const { return framesShown_; }
  long framesSkipped() const { return framesSkipped_; }

 private:
  void UpdateSize();
  void PresentBlank();
  static SDL_Rect FitPortrait(int width, int height);
  engine::Vector2 ScaleToOutput() const;
  engine::Vector2 ToEngine(int x, int y) const;
  bool InContent(int x, int y) const;
  void HandleKey(const SDL_KeyboardEvent& key, bool down);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the frame, kept so it can be read back after presenting
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  int outputWidth_ = 0, outputHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  SDL_Rect content_{0, 0, 0, 0};
  bool mouseDown_ = false;
  // The frame on screen, as the commands that drew it; the next frame is recorded into the other.
  DrawCommands frames_[2];
  int onScreen_ = 0;
  bool shown_ = false;  // frames_[onScreen_] is what the window shows
  long framesShown_ = 0, framesSkipped_ = 0;
};

}  // namespace desktop
