// Turning key presses into characters, for KEY_CHAR and the line editor.
#pragma once

#include "input/input_state.h"
#include "ravelin.h"

namespace ravelin {

// The character a key number gives without modifiers: Enter and keypad Enter
// 10, Backspace 8, the modifier and lock keys 0, any other key what the active
// layout puts on it, 0 when that is not a character of 32 … 126.
int KeyCharacter(int key);

// Takes key presses from the input's typed queue until one gives a character;
// 0 when none is left. A press gives, in order: 10 or 8 for Enter and
// Backspace; else the text the layout made of it (Shift, AltGr and dead keys
// applied), nothing when that is not one character of 32 … 126; else, for a
// press that made no text (Ctrl held, text input off), KeyCharacter with a
// letter turned to upper case while a Shift key is down. Presses sent again
// because a key is held give nothing, so a held key counts once.
int NextTypedCharacter(InputState& input);

// One typed character as a string.
RtString CharacterText(int c);

}  // namespace ravelin
