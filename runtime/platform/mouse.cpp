/*
 * Reads and steers the mouse, answering from CurrentInputStandIn() when it returns one and from
 * SDL otherwise; without the SDL video subsystem most calls leave readings at zero or do nothing.
 */
#include <SDL2/SDL.h>

#include "platform/input_stand_in.h"
#include "platform/mouse.h"
#include "platform/window.h"

namespace ravelin::platform {

MouseReading ReadMouse() {
  if (const InputStandIn* standIn = CurrentInputStandIn()) return standIn->Polled().mouse;
  MouseReading reading;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return reading;
  // SDL fills the position and returns a button bitmask, and each flag tests one mask bit.
  Uint32 buttons = SDL_GetMouseState(&reading.x, &reading.y);
  reading.left = (buttons & SDL_BUTTON_LMASK) != 0;
  reading.right = (buttons & SDL_BUTTON_RMASK) != 0;
  reading.middle = (buttons & SDL_BUTTON_MMASK) != 0;
  return reading;
}

void TakeRelativeMotion(int& dx, int& dy) {
  // Zeroed first, so every path, including one without video, reports no motion rather than stale
  // values.
  dx = dy = 0;
  if (InputStandIn* standIn = CurrentInputStandIn()) {
    standIn->TakeRelativeMotion(dx, dy);
    return;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetRelativeMouseState(&dx, &dy);
}

bool SetRelativeMouse(bool on) {
  // A replay always has relative motion: the script's motion carries it.
  if (CurrentInputStandIn() != nullptr) return true;
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void ShowCursor(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  // Showing resets to SDL's default cursor, so any cursor set earlier gives way to the standard
  // arrow.
  if (shown) SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WarpMouse(Window& window, int x, int y) {
  // A replay's pointer goes where the script's motion takes it.
  if (CurrentInputStandIn() != nullptr) return;
  SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window.Native()), x, y);
}

}  // namespace ravelin::platform
