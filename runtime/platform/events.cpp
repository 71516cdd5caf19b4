/*
 * Turns SDL events into the platform's Event records and hands them out one at a time. While an
 * InputStandIn is set, its events are served instead and the real queue is flushed unread. A set
 * InputListener hears each real event handed over, and gets a PolledInput snapshot each time a
 * poll finds the queue empty. Without SDL video initialised, both queries report nothing. Neither
 * pointer is owned.
 */
#include <SDL2/SDL.h>

#include <cstring>

#include "platform/events.h"
#include "platform/input_stand_in.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"

namespace ravelin::platform {

namespace {
// Unhandled event types, and window events other than close and focus changes, keep kind Other
// with every other field zero.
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
      // Any other button keeps SDL's own number.
      out.button = e.button.button == SDL_BUTTON_LEFT     ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                   : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                          : e.button.button;
      break;
    case SDL_TEXTINPUT:
      out.kind = EventKind::Text;
      // The sizes must match, so the copy cannot overrun either buffer.
      static_assert(sizeof out.text == sizeof e.text.text);
      std::memcpy(out.text, e.text.text, sizeof out.text);
      // The last byte is forced to NUL, so the text stays terminated whatever arrived.
      out.text[sizeof out.text - 1] = '\0';
      break;
    case SDL_MOUSEWHEEL:
      out.kind = EventKind::MouseWheel;
      // Only vertical steps are kept; a purely horizontal scroll gives a MouseWheel event with dy
      // 0.
      out.dy = e.wheel.y;
      break;
    default:
      break;
  }
  return out;
}

InputStandIn* standIn = nullptr;
InputListener* listener = nullptr;

// A replay ignores the real devices: what they queued goes unread.
void DropRealEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // Pumping first moves pending system input into SDL's queue, so the flush also drops what the
  // devices just sent.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void TellDrained() {
  if (listener == nullptr) return;
  // The snapshot is read only once the queue is empty, so it reflects every event already handed
  // out.
  PolledInput state;
  ReadKeyboard(state.keys);
  state.mouse = ReadMouse();
  state.focus = SDL_GetKeyboardFocus() != nullptr;
  state.joystickCount = ReadOpenJoysticks(state.joysticks);
  listener->QueueDrained(state);
}
}  // namespace

void SetInputStandIn(InputStandIn* replacement) { standIn = replacement; }
InputStandIn* CurrentInputStandIn() { return standIn; }
void SetInputListener(InputListener* hearer) { listener = hearer; }

bool EventWaiting() {
  if (standIn != nullptr) {
    DropRealEvents();
    return standIn->EventWaiting();
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_PumpEvents();
  // Peeking with a null array counts the queued events without removing them.
  const bool waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  // The drained state is reported here as well as in NextEvent, so a listener hears it whichever
  // call the caller polls with.
  if (!waiting) TellDrained();
  return waiting;
}

bool NextEvent(Event& event) {
  if (standIn != nullptr) {
    DropRealEvents();
    return standIn->NextEvent(event);
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  SDL_Event e;
  if (SDL_PollEvent(&e) == 0) {
    TellDrained();
    return false;
  }
  event = Translate(e);
  if (listener != nullptr) listener->EventDelivered(event);
  return true;
}

}  // namespace ravelin::platform
