// What the frame loop asks of the keyboard, for FRAME_SHOW and the commands
// that run a loop of their own.
#pragma once

namespace ravelin::program {

// The runtime window has the keyboard focus and the program is not paused.
bool RuntimeWindowActive();

// True when the keyboard asks to quit: Escape (or key 129) when Escape quits.
bool EscapePressed();
bool AltF4Pressed();

}  // namespace ravelin::program
