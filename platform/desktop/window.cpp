/*
 * Owns the SDL window and renderer, feeds SDL's events to the engine's input and shows the frames.
 * The game's screen is content_, a 9:16 rectangle inside the output; drawing and pointer positions
 * both go through it, and the rest stays black. Render records a frame as commands, compares it
 * with the one on screen and plays it into target_ only if it differs, then copies that texture to
 * the window. Open has to succeed before events are pumped, and UpdateSize keeps target_, content_
 * and the engine's screen size in step.
 */
#include "platform/desktop/window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace desktop {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options) {
  // A touch screen's fingers arrive as the mouse (SDL's default); the mouse makes no touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Error(std::string("window: SDL could not start: ") + SDL_GetError());
    return false;
  }
  // Keep the portrait shape but fit a small screen, never below the readable minimum.
  int width = options.width, height = options.height;
  SDL_Rect usable;
  // Leaves a tenth of the usable height free. With 720 x 1280 wanted and 1000 usable, the height
  // becomes 900 and the width 900 * 720 / 1280 = 506.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
    height = usable.h * 9 / 10;
    width = height * options.width / std::max(1, options.height);
  }
  // Applied last, so the minimum wins even where it is larger than the screen allows.
  width = std::max(width, options.minWidth);
  height = std::max(height, options.minHeight);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, options.minWidth, options.minHeight);
  Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_TARGETTEXTURE);
  // Second try when the wanted renderer cannot be made, such as on a machine without usable
  // graphics acceleration.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  // Must come before the two drawers below, which keep a reference to it. A missing font only
  // costs the texts; the window still opens.
  text_ = std::make_unique<TextRenderer>(renderer_, FindFontFiles());
  if (!text_->ok()) engine::Log::Warning("window: no font found; texts will not show");
  world_ = std::make_unique<WorldRenderer>(renderer_, *text_);
  ui_ = std::make_unique<UiRenderer>(renderer_, *text_);
  SDL_StartTextInput();
  // Creates target_ and sets the engine's screen size, so it has to run before the blank frame,
  // which draws into target_.
  UpdateSize();
  PresentBlank();
  return true;
}

// The first copy to the window and the first present make the window's own surface (tens of
// milliseconds on a software renderer); a black frame at opening keeps that out of play.
void Window::PresentBlank() {
  // Leaves shown_ and the recorded frames alone, so this black picture is not taken for a frame of
  // the game.
  SDL_SetRenderTarget(renderer_, target_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// The order matters: the drawers refer to text_ and hold textures of the renderer, so they go
// first, then the target, the renderer and the window. Every pointer ends up null, which makes a
// second call, as from the destructor, harmless.
void Window::Close() {
  ui_.reset();
  world_.reset();
  text_.reset();
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  window_ = nullptr;
}

void Window::UpdateSize() {
  // The window's size is in points and the renderer's in pixels; on a high-density screen they
  // differ, and ScaleToOutput needs both.
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // With no output area the old target and sizes stay in use.
  if (w <= 0 || h <= 0) return;
  if (w != outputWidth_ || h != outputHeight_ || !target_) {
    outputWidth_ = w;
    outputHeight_ = h;
    if (target_) SDL_DestroyTexture(target_);
    // A new target holds no defined picture, so the Invalidate below makes the next frame play
    // even if its commands are unchanged.
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    content_ = FitPortrait(w, h);
    engine::Screen::SetSize(content_.w, content_.h);
    Invalidate();
  }
}

// The largest 9:16 rectangle inside w x h, centred.
SDL_Rect Window::FitPortrait(int w, int h) {
  SDL_Rect r{0, 0, w, h};
  // Compares w / h with 9 / 16 in whole numbers. For 1920 x 1080, 30720 > 9720, so the width is
  // cut to 608 and x is 656; 1000 x 2000 keeps its width and gets a height of 1778 and y 111.
  if (static_cast<long>(w) * 16 > static_cast<long>(h) * 9)
    r.w = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
  else
    r.h = std::max(1, static_cast<int>(std::lround(w * 16.0 / 9.0)));
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

bool Window::visible() const {
  if (!window_) return false;
  Uint32 flags = SDL_GetWindowFlags(window_);
  return !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

// Pixels per window point on each axis: 2 for a window of 800 points with 1600 pixels. Falls back
// to 1 while no window size is known.
engine::Vector2 Window::ScaleToOutput() const {
  float sx = windowWidth_ > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  float sy = windowHeight_ > 0 ? static_cast<float>(outputHeight_) / static_cast<float>(windowHeight_) : 1.0f;
  return {sx, sy};
}

bool Window::InContent(int x, int y) const {
  engine::Vector2 s = ScaleToOutput();
  // Tests the middle of the point. The far edges are outside: with content from 656, 608 wide and
  // a scale of 1, points 656 to 1263 are in and 1264 is not.
  float px = (static_cast<float>(x) + 0.5f) * s.x, py = (static_cast<float>(y) + 0.5f) * s.y;
  return px >= static_cast<float>(content_.x) && px < static_cast<float>(content_.x + content_.w) &&
         py >= static_cast<float>(content_.y) && py < static_cast<float>(content_.y + content_.h);
}

SDL_Point Window::PixelOf(engine::Vector2 screen) const {
  // The way back from ToEngine, but to output pixels and not window points. The engine's row 0 is
  // the bottom row, hence the - 1: with content 608 x 1080 at (656, 0), (0, 0) becomes (656,
  // 1079).
  return {content_.x + static_cast<int>(std::floor(screen.x)),
          content_.y + content_.h - 1 - static_cast<int>(std::floor(screen.y))};
}

// SDL counts window points from the top-left; the engine counts pixels of the game's screen
// from its bottom-left.
engine::Vector2 Window::ToEngine(int x, int y) const {
  engine::Vector2 s = ScaleToOutput();
  // With that same content at a scale of 1, the point (656, 0) becomes (0.5, 1079.5). Over the
  // bars the result lies outside the game's screen and is not clamped.
  float px = (static_cast<float>(x) + 0.5f) * s.x - static_cast<float>(content_.x);
  float py = (static_cast<float>(y) + 0.5f) * s.y - static_cast<float>(content_.y);
  return {px, static_cast<float>(content_.h) - py};
}

// Maps only the keys listed; typed characters come separately, as text input events.
void Window::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  using engine::KeyCode;
  KeyCode code = KeyCode::None;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE: code = KeyCode::Escape; break;
    case SDLK_BACKSPACE: code = KeyCode::Backspace; break;
    case SDLK_TAB: code = KeyCode::Tab; break;
    case SDLK_RETURN: code = KeyCode::Return; break;
    case SDLK_KP_ENTER: code = KeyCode::KeypadEnter; break;
    case SDLK_SPACE: code = KeyCode::Space; break;
    case SDLK_DELETE: code = KeyCode::Delete; break;
    case SDLK_UP: code = KeyCode::UpArrow; break;
    case SDLK_DOWN: code = KeyCode::DownArrow; break;
    case SDLK_LEFT: code = KeyCode::LeftArrow; break;
    case SDLK_RIGHT: code = KeyCode::RightArrow; break;
    case SDLK_HOME: code = KeyCode::Home; break;
    case SDLK_END: code = KeyCode::End; break;
    default: break;
  }
  if (code == KeyCode::None || key.repeat) {
    // A held key counts as one press, so repeats do not reach SetKey. Backspace alone goes on
    // adding to the input text, so that holding it keeps deleting.
    if (down && key.repeat && key.keysym.sym == SDLK_BACKSPACE) engine::Input::AddInputString("\b");
    return;
  }
  engine::Input::SetKey(code, down);
  if (!down) return;
  // SDL sends no text event for these keys, so their characters are added by hand.
  if (code == KeyCode::Backspace) engine::Input::AddInputString("\b");
  if (code == KeyCode::Return || code == KeyCode::KeypadEnter) engine::Input::AddInputString("\n");
}

bool Window::PumpEvents() {
  using engine::Input;
  // Starts the new frame's input, so it has to come before any event is fed in.
  Input::BeginFrame();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop still empties the queue; the caller learns of the closing from the return
        // value.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        // What the window showed may be gone: the next frame is drawn whatever it holds.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          Invalidate();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onPause) onPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && onPause) onPause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The bars beside the game's screen take no presses.
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_ && InContent(e.button.x, e.button.y)) {
          // Remembers that the press began in the game, so that moves and the release are passed
          // on as touch 0 only after such a press.
          mouseDown_ = true;
          Input::PressTouch(0, ToEngine(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // No InContent test here: a press that began in the game must also end when the button is
        // let go over the bars.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          Input::ReleaseTouch(0, ToEngine(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        Input::SetMousePosition(ToEngine(e.motion.x, e.motion.y));
        if (mouseDown_) Input::MoveTouch(0, ToEngine(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        // Where the pointer was when the wheel turned, as the event itself tells.
        int x = e.wheel.mouseX, y = e.wheel.mouseY;
        // One wheel notch spreads (or pinches) two virtual fingers by 40 pixels, for the board's
        // zoom, and scrolls the list under the pointer by a notch.
        Input::FeedPinch(ToEngine(x, y), static_cast<float>(e.wheel.y) * 40.0f);
        // With reversed ("natural") scrolling SDL gives the opposite signs; this turns them back.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::SetMousePosition(ToEngine(x, y));
        Input::AddMouseScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
        break;
      }
      case SDL_KEYDOWN:
        HandleKey(e.key, true);
        break;
      case SDL_KEYUP:
        HandleKey(e.key, false);
        break;
      case SDL_TEXTINPUT:
        Input::AddInputString(e.text.text);
        break;
      default:
        break;
    }
  }
  return open;
}

// Returns true only when a new picture was presented. Nothing is recorded for a hidden or
// minimized window, and Invalidate makes sure that the first frame after it is played.
bool Window::Render() {
  if (!renderer_) return false;
  if (!visible()) {
    Invalidate();
    return false;
  }
  // Of the two records, onScreen_ names the one the window shows; the other is overwritten. The
  // indices swap only after the present, so a skipped frame leaves the shown record as it was.
  DrawCommands& next = frames_[1 - onScreen_];
  next.Clear();
  world_->Draw(next, content_.w, content_.h);
  // Comes after the world, so that the UI lies on top of it.
  ui_->Draw(next, content_.w, content_.h);
  // Must run for skipped frames too, as their texts were asked for as well. It cannot take a
  // texture that was just recorded, since those carry the current frame number.
  text_->EndFrame();
  if (shown_ && next == frames_[onScreen_]) {
    ++framesSkipped_;
    return false;
  }
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // From here on the commands' coordinates count from the top-left corner of the game's screen.
  SDL_RenderSetViewport(renderer_, &content_);
  next.Play(renderer_);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  // target_ keeps the picture afterwards, which is what ReadPixel and SaveScreenshot read instead
  // of the window.
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  onScreen_ = 1 - onScreen_;
  shown_ = true;
  ++framesShown_;
  return true;
}

bool Window::ReadPixel(int x, int y, SDL_Color& color) {
  // Takes output pixels from the top-left, as PixelOf gives them; a place outside is refused.
  if (!target_ || x < 0 || y < 0 || x >= outputWidth_ || y >= outputHeight_) return false;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_Rect r{x, y, 1, 1};
  Uint32 pixel = 0;
  int rc = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  // Put back before the result is checked, so a failed read does not leave later drawing aimed at
  // the texture.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  // The value is laid out as 0xAARRGGBB and each cast keeps the low byte: 0xFF102030 gives red
  // 0x10, green 0x20, blue 0x30 and alpha 0xFF.
  color = {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel),
           static_cast<Uint8>(pixel >> 24)};
  return true;
}

// Writes the last played picture as a BMP, at full output size and with the black bars.
bool Window::SaveScreenshot(const std::string& path) {
  if (!target_) return false;
  std::vector<Uint32> pixels(static_cast<std::size_t>(outputWidth_) * static_cast<std::size_t>(outputHeight_));
  SDL_SetRenderTarget(renderer_, target_);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), outputWidth_ * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  // The surface only borrows the pixels, so the vector must live until the surface is freed. A row
  // is four bytes per pixel, in the same format as was read.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), outputWidth_, outputHeight_, 32,
                                                      outputWidth_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace desktop
