#include <SDL2/SDL.h>

#include "platform/mouse.h"
#include "platform/window.h"

namespace ravelin::platform {

MouseReading ReadMouse() {
  MouseReading reading;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return reading;
  Uint32 buttons = SDL_GetMouseState(&reading.x, &reading.y);
  reading.left = (buttons & SDL_BUTTON_LMASK) != 0;
  reading.right = (buttons & SDL_BUTTON_RMASK) != 0;
  reading.middle = (buttons & SDL_BUTTON_MMASK) != 0;
  return reading;
}

void TakeRelativeMotion(int& dx, int& dy) {
  dx = dy = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetRelativeMouseState(&dx, &dy);
}

bool SetRelativeMouse(bool on) {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void ShowCursor(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (shown) SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WarpMouse(Window& window, int x, int y) {
  SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window.Native()), x, y);
}

}  // namespace ravelin::platform
