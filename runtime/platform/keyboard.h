// The keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::platform {

// ---- Keyboard (keyboard.cpp) ----
constexpr int kKeyCount = 256;
// Fills state[key] with 0x80 for every key held down, 0 otherwise. Keys use
// the classic scan-code numbering (1 = Escape, 56 = left Alt, 62 = F4).
void ReadKeyboard(std::uint8_t state[kKeyCount]);
// The character a key gives on the active keyboard layout without modifiers
// (the key "A" gives 'a', on a French layout 'q'); 0 for a key without a
// classic number or without a character, and for characters beyond 126.
int LayoutCharacter(int key);

}  // namespace ravelin::platform
