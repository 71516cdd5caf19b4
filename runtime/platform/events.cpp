#include <SDL2/SDL.h>

#include <cstring>

#include "platform/scancodes.h"
#include "platform/events.h"

namespace ravelin::platform {

namespace {
Event Translate(const SDL_Event& e) {
  Event out;
  switch (e.type) {
    case SDL_QUIT:
      out.kind = EventKind::Close;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.kind = EventKind::Close;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.kind = EventKind::FocusLost;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.kind = EventKind::FocusGained;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
      out.key = ClassicKeyNumber(e.key.keysym.scancode);
      out.repeat = e.key.repeat != 0;
      break;
    case SDL_MOUSEMOTION:
      out.kind = EventKind::MouseMotion;
      out.x = e.motion.x;
      out.y = e.motion.y;
      out.dx = e.motion.xrel;
      out.dy = e.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseButtonDown
                                               : EventKind::MouseButtonUp;
      out.x = e.button.x;
      out.y = e.button.y;
      out.button = e.button.button == SDL_BUTTON_LEFT     ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                   : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                          : e.button.button;
      break;
    case SDL_TEXTINPUT:
      out.kind = EventKind::Text;
      static_assert(sizeof out.text == sizeof e.text.text);
      std::memcpy(out.text, e.text.text, sizeof out.text);
      out.text[sizeof out.text - 1] = '\0';
      break;
    case SDL_MOUSEWHEEL:
      out.kind = EventKind::MouseWheel;
      out.dy = e.wheel.y;
      break;
    default:
      break;
  }
  return out;
}
}  // namespace

bool EventWaiting() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool NextEvent(Event& event) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_Event e;
  if (SDL_PollEvent(&e) == 0) return false;
  event = Translate(e);
  return true;
}

}  // namespace ravelin::platform
