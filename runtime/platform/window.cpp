#include "platform/window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>  // Required for: dlopen()
#include <link.h>   // Required for: dl_iterate_phdr()

#include <cstddef>
#include <cstring>

#include "platform/environment.h"
#include "platform/input_stand_in.h"

namespace ravelin::platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only. LeakSanitizer names a leak by the library that made
// it, and the suppressions for what Mesa keeps until exit name its driver. But
// stopping the video closes the display, which unloads the driver, and its
// allocations would then show as "<unknown module>". Every library loaded once
// a context exists stays mapped until the process ends.
void KeepLoadedLibrariesMapped() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
#else
void KeepLoadedLibrariesMapped() {}
#endif

SDL_Window* Sdl(void* handle) { return static_cast<SDL_Window*>(handle); }
std::string lastError;
bool headlessVideo = false;
}  // namespace

bool StartVideo(bool headless) {
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  headlessVideo = headless;
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The runtime pauses itself on focus loss and never wants the desktop's
  // screen saver or power saving to start while it runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // Ending signals are the runtime's own (signals.cpp), not SDL's quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a display SDL falls back on a driver that shows nothing. A run
  // that did not ask to be headless (nor named a driver) would then draw
  // where nobody sees it: refused, as when there is no display at all. SDL's
  // X11 driver may fail to come up right after an earlier start and stop in
  // the same process, so a fall-back is tried again before it counts.
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      lastError = SDL_GetError();
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                    std::strcmp(driver, "dummy") == 0);
    if (headless || !showsNothing || EnvironmentValue("SDL_VIDEODRIVER").has_value()) return true;
    StopVideo();
    if (attempt == kAttempts) break;
  }
  lastError = "no X11 or Wayland display could be opened";
  return false;
}

void StopVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last subsystem out takes SDL's own bookkeeping with it.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool VideoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool VideoHeadless() { return headlessVideo && VideoStarted(); }

std::string LastVideoError() { return lastError; }

DisplayMode DesktopMode() {
  DisplayMode result;
  SDL_DisplayMode mode;
  if (VideoStarted() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    result.width = mode.w;
    result.height = mode.h;
    result.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
  }
  return result;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       const SurfaceRequest& surface) {
  if (!VideoStarted()) {
    lastError = "video not started";
    return nullptr;
  }
  int channel = surface.colourBits >= 24 || surface.colourBits <= 0 ? 8 : 5;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, surface.multisampleSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, surface.multisampleSamples);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    lastError = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() { SDL_DestroyWindow(Sdl(handle_)); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(Sdl(handle_), title.c_str()); }

std::string Window::Title() const { return SDL_GetWindowTitle(Sdl(handle_)); }

void Window::Show() { SDL_ShowWindow(Sdl(handle_)); }

void Window::Hide() { SDL_HideWindow(Sdl(handle_)); }

void Window::Raise() {
  SDL_RaiseWindow(Sdl(handle_));
  // Without a window manager nobody hands out the keyboard focus: take it.
  SDL_SetWindowInputFocus(Sdl(handle_));
}

bool Window::HasInputFocus() const {
  if (const InputStandIn* standIn = CurrentInputStandIn()) return standIn->Polled().focus;
  // Nothing else on a headless run could hold the keyboard.
  if (headlessVideo) return true;
  return (SDL_GetWindowFlags(Sdl(handle_)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool Window::IsVisible() const {
  return (SDL_GetWindowFlags(Sdl(handle_)) & SDL_WINDOW_SHOWN) != 0;
}

void Window::ClientSize(int& width, int& height) const {
  SDL_GetWindowSize(Sdl(handle_), &width, &height);
}

bool Window::EnterFullScreen(int width, int height) {
  SDL_DisplayMode wanted{};
  wanted.w = width;
  wanted.h = height;
  SDL_DisplayMode closest{};
  int display = SDL_GetWindowDisplayIndex(Sdl(handle_));
  if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) == nullptr) {
    lastError = SDL_GetError();
    return false;
  }
  if (SDL_SetWindowDisplayMode(Sdl(handle_), &closest) != 0 ||
      SDL_SetWindowFullscreen(Sdl(handle_), SDL_WINDOW_FULLSCREEN) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  return true;
}

void Window::LeaveFullScreen() { SDL_SetWindowFullscreen(Sdl(handle_), 0); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(Sdl(handle_)); }

std::unique_ptr<GlContext> GlContext::Create(Window& window) {
  SDL_GLContext context = SDL_GL_CreateContext(Sdl(window.Native()));
  if (context == nullptr) {
    lastError = SDL_GetError();
    return nullptr;
  }
  KeepLoadedLibrariesMapped();
  return std::unique_ptr<GlContext>(new GlContext(context));
}

GlContext::~GlContext() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(handle_)); }

bool GlContext::MakeCurrent(Window& window) {
  if (SDL_GL_MakeCurrent(Sdl(window.Native()), static_cast<SDL_GLContext>(handle_)) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  return true;
}

void* GlProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool GlContextCurrent() { return VideoStarted() && SDL_GL_GetCurrentContext() != nullptr; }

int CurrentMultisampleSamples() {
  int buffers = 0;
  int samples = 0;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) != 0 || buffers == 0) return 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  return samples;
}

}  // namespace ravelin::platform
