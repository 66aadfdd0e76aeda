#include "platform/desktop/window.h"

#include <algorithm>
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
  // Keep the portrait shape but fit a small screen.
  int width = options.width, height = options.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
    height = usable.h * 9 / 10;
    width = height * options.width / std::max(1, options.height);
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  text_ = std::make_unique<TextRenderer>(renderer_, FindFontFiles());
  if (!text_->ok()) engine::Log::Warning("window: no font found; texts will not show");
  world_ = std::make_unique<WorldRenderer>(renderer_, *text_);
  ui_ = std::make_unique<UiRenderer>(renderer_, *text_);
  SDL_StartTextInput();
  UpdateSize();
  PresentBlank();
  return true;
}

// The first copy to the window and the first present make the window's own surface (tens of
// milliseconds on a software renderer); a black frame at opening keeps that out of play.
void Window::PresentBlank() {
  SDL_SetRenderTarget(renderer_, target_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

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
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (w != outputWidth_ || h != outputHeight_ || !target_) {
    outputWidth_ = w;
    outputHeight_ = h;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    engine::Screen::SetSize(w, h);
  }
}

// SDL counts window points from the top-left; the engine counts pixels from the bottom-left.
engine::Vector2 Window::ToEngine(int x, int y) const {
  float sx = windowWidth_ > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  float sy = windowHeight_ > 0 ? static_cast<float>(outputHeight_) / static_cast<float>(windowHeight_) : 1.0f;
  return {static_cast<float>(x) * sx + sx * 0.5f, static_cast<float>(outputHeight_) - (static_cast<float>(y) + 0.5f) * sy};
}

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
    if (down && key.repeat && key.keysym.sym == SDLK_BACKSPACE) engine::Input::AddInputString("\b");
    return;
  }
  engine::Input::SetKey(code, down);
  if (!down) return;
  if (code == KeyCode::Backspace) engine::Input::AddInputString("\b");
  if (code == KeyCode::Return || code == KeyCode::KeypadEnter) engine::Input::AddInputString("\n");
}

bool Window::PumpEvents() {
  using engine::Input;
  Input::BeginFrame();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onPause) onPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && onPause) onPause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
          mouseDown_ = true;
          Input::PressTouch(0, ToEngine(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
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
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // One wheel notch spreads (or pinches) two virtual fingers by 40 pixels.
        Input::FeedPinch(ToEngine(x, y), static_cast<float>(e.wheel.y) * 40.0f);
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

void Window::Render() {
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  world_->Draw(outputWidth_, outputHeight_);
  ui_->Draw(outputWidth_, outputHeight_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  text_->EndFrame();
}

bool Window::ReadPixel(int x, int y, SDL_Color& color) {
  if (!target_ || x < 0 || y < 0 || x >= outputWidth_ || y >= outputHeight_) return false;
  SDL_SetRenderTarget(renderer_, target_);
  SDL_Rect r{x, y, 1, 1};
  Uint32 pixel = 0;
  int rc = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  color = {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel),
           static_cast<Uint8>(pixel >> 24)};
  return true;
}

bool Window::SaveScreenshot(const std::string& path) {
  if (!target_) return false;
  std::vector<Uint32> pixels(static_cast<std::size_t>(outputWidth_) * static_cast<std::size_t>(outputHeight_));
  SDL_SetRenderTarget(renderer_, target_);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), outputWidth_ * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), outputWidth_, outputHeight_, 32,
                                                      outputWidth_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace desktop
