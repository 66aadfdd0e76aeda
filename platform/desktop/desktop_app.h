// Runs the engine in the game's window: 60 frames a second, sound through the mixer, the
// system language from the desktop's locale, and a clean end on the window's close button
// (every component hears the quit, then the store is saved).
#pragma once

#include <functional>
#include <string>

#include "platform/desktop/window.h"
#include "platform/engine/engine.h"

namespace desktop {

struct RunOptions {
  WindowOptions window;
  long maxFrames = 0;  // 0: until the window closes
  bool sound = true;
  // Called after each frame with its number, whether or not it was drawn (the window keeps the
  // last drawn one: tests, screenshots).
  std::function<void(long frame, Window& window)> afterFrame;
};

// Whether a link may go to the desktop's handler (web and mail links only).
bool OpenableUrl(const std::string& url);
// Sets the engine's system language from the desktop's preferred locale.
void ApplySystemLanguage();
// Opens the window, boots nothing (the caller boots its first scene before or after), and runs
// the frame loop. Returns 0, or 1 when the window could not open.
int RunInWindow(engine::Engine& eng, const RunOptions& options, const std::function<void()>& boot);
// The frame loop alone, on an open window: input, the engine step by its clock, and a drawing
// when the frame shows something new, 60 times a second, sleeping between frames. Stops when
// the window closes, the game quits, or after maxFrames (0: no limit). Returns the frames run.
long RunFrames(engine::Engine& eng, Window& window, long maxFrames,
               const std::function<void(long frame, Window& window)>& afterFrame = {});

}  // namespace desktop
