#pragma once

namespace ravelin {

// One pass of the waiting commands' loop: input, music, window events and
// the Escape check, without presenting anything.
void IdleStep();

// The runtime window has the keyboard focus and the program is not paused.
bool RuntimeWindowActive();

// True when the keyboard asks to quit: Escape (or key 129) when Escape quits.
bool EscapePressed();
bool AltF4Pressed();

}  // namespace ravelin
