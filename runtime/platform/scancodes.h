// SDL scancodes in the classic scan-code numbering (inside the platform layer only).
#pragma once

#include <SDL2/SDL_scancode.h>

namespace ravelin::platform {

int ClassicKeyNumber(SDL_Scancode scancode);  // 0 when the key has no classic number

}  // namespace ravelin::platform
