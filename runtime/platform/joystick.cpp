#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/joystick.h"

namespace ravelin::platform {

namespace {
SDL_Joystick* Sdl(void* handle) { return static_cast<SDL_Joystick*>(handle); }

std::uint32_t HatToPov(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kHatCentred;
  }
}
}  // namespace

bool StartJoysticks() {
  // The joysticks are opened once, at start-up, and read when asked for (each
  // read updates them first): SDL's update in every event pump would only
  // poll for devices arriving later, in every frame, for nothing.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

void StopJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

int JoystickCount() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
  return std::min(SDL_NumJoysticks(), kMaxJoysticks);
}

std::unique_ptr<Joystick> Joystick::Open(int index) {
  if (index < 0 || index >= JoystickCount()) return nullptr;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  return joystick != nullptr ? std::unique_ptr<Joystick>(new Joystick(joystick)) : nullptr;
}

Joystick::~Joystick() { SDL_JoystickClose(Sdl(handle_)); }

namespace {
JoystickReading ReadOpen(SDL_Joystick* j) {
  JoystickReading reading;
  const int axes = std::min(SDL_JoystickNumAxes(j), 6);
  for (int a = 0; a < axes; ++a) reading.axes[a] = SDL_JoystickGetAxis(j, a);
  if (SDL_JoystickNumHats(j) > 0) reading.pov = HatToPov(SDL_JoystickGetHat(j, 0));
  const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
  for (int b = 0; b < buttons; ++b) reading.buttons[b] = SDL_JoystickGetButton(j, b) != 0 ? 0x80 : 0;
  return reading;
}
}  // namespace

JoystickReading Joystick::Read() {
  SDL_JoystickUpdate();
  return ReadOpen(Sdl(handle_));
}

int ReadOpenJoysticks(JoystickReading readings[kMaxJoysticks]) {
  int count = 0;
  if (JoystickCount() > 0) SDL_JoystickUpdate();  // as fresh as a read by the program
  for (int i = 0; i < JoystickCount(); ++i) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (j == nullptr) break;  // opened in index order: none further is open
    readings[count++] = ReadOpen(j);
  }
  return count;
}

std::string Joystick::Name() const {
  const char* name = SDL_JoystickName(Sdl(handle_));
  return name != nullptr ? name : "";
}

bool Joystick::Rumble(double strength, int milliseconds) {
  auto level = static_cast<Uint16>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
  return SDL_JoystickRumble(Sdl(handle_), level, level, static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

}  // namespace ravelin::platform
