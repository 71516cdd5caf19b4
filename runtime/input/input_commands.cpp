// Keyboard, mouse and joystick commands.
#include <algorithm>
#include <cmath>

#include "input/input_state.h"
#include "ravelin.h"
#include "values/int_out_args.h"

namespace {
// Every command reaches the input state through this, and when it is null each one returns zeros
// or does nothing.
ravelin::InputState* Input() { return ravelin::ActiveInput(); }

// Divides the raw value by the scale and clamps the result to [-1, 1], so -32768 / 32767 (slightly
// below -1) comes out as -1.0.
double Axis(std::int32_t value, double scale) { return std::clamp(value / scale, -1.0, 1.0); }

// With no input state this returns a value-initialised reading, so the axis commands give 0 and
// the hat commands give 0 unless the zeroed pov matches a case.
ravelin::platform::JoystickReading Joystick(RtInt index) {
  return Input() != nullptr ? Input()->ReadJoystick(index) : ravelin::platform::JoystickReading{};
}
}  // namespace

RtInt KEY_STATE(RtInt key) {
  ravelin::InputState* input = Input();
  if (input == nullptr) return 0;
  // The keyboard is polled on every call, with the window-active flag passed in, before the key is
  // looked up.
  input->PollKeyboard(input->WindowActive());
  return input->KeyDown(key) ? 1 : 0;
}

void MOUSE_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2) {
  ravelin::InputState* input = Input();
  if (input == nullptr) {
    x = y = button1 = button2 = 0;
    return;
  }
  ravelin::MouseSample sample = input->PollMouseClamped();
  // The position comes from the stored mouseX and mouseY fields after the clamped poll, not from
  // the sample itself.
  x = input->mouseX;
  y = input->mouseY;
  button1 = sample.button1 ? 1 : 0;
  button2 = sample.button2 ? 1 : 0;
}

void MOUSE_STATE(RtNumber& x, RtNumber& y, RtNumber& button1, RtNumber& button2) {
  // Forwards to the RtInt overload through IntOutArgsAsNumbers, so both overloads return the same
  // values.
  ravelin::IntOutArgsAsNumbers([](auto&... ints) { MOUSE_STATE(ints...); }, x, y, button1, button2);
}

RtInt MOUSE_AXIS(RtInt axis) {
  ravelin::InputState* input = Input();
  if (input == nullptr) return 0;
  // Each call polls again, so reading two axes takes two separate samples.
  ravelin::MouseSample s = input->PollMouse();
  switch (axis) {
    case 0: return s.dx;
    case 1: return s.dy;
    case 2: return s.wheel;
    case 3: return s.button1 ? 1 : 0;
    case 4: return s.button2 ? 1 : 0;
    case 5: return s.button3 ? 1 : 0;
    default: return 0;
  }
}

void MOUSE_SET_POSITION(RtInt x, RtInt y) {
  if (ravelin::InputState* input = Input()) {
    // Only the stored position fields change here.
    input->mouseX = x;
    input->mouseY = y;
  }
}

void MOUSE_SHOW_CURSOR(RtInt shown) {
  if (ravelin::InputState* input = Input()) input->ShowCursor(shown != 0);
}

RtNumber JOYSTICK_X(RtInt index) { return Axis(Joystick(index).axes[0], 32767.0); }
RtNumber JOYSTICK_Y(RtInt index) { return Axis(Joystick(index).axes[1], 32767.0); }
RtNumber JOYSTICK_Z(RtInt index) { return Axis(Joystick(index).axes[2], 32767.0); }
RtNumber JOYSTICK_RX(RtInt index) { return Axis(Joystick(index).axes[3], 32767.0); }
RtNumber JOYSTICK_RY(RtInt index) { return Axis(Joystick(index).axes[4], 32767.0); }
RtNumber JOYSTICK_RZ(RtInt index) { return Axis(Joystick(index).axes[5], 32767.0); }

RtInt JOYSTICK_HAT_X(RtInt index) {
  std::uint32_t pov = Joystick(index).pov;
  // Only 9000 gives 1 and only 27000 gives -1; any other pov value gives 0.
  return pov == 9000 ? 1 : (pov == 27000 ? -1 : 0);
}

RtInt JOYSTICK_HAT_Y(RtInt index) {
  std::uint32_t pov = Joystick(index).pov;
  return pov == 0 ? -1 : (pov == 18000 ? 1 : 0);
}

void JOYSTICK_STATE(RtInt& x, RtInt& y, RtInt& button1, RtInt& button2) {
  ravelin::platform::JoystickReading j = Joystick(0);
  // Integer division truncates toward zero, so only readings with magnitude 30000 or more give ±1:
  // 29999 gives 0 and -32768 gives -1. Joystick 0 is always read, whatever joystick is selected.
  x = j.axes[0] / 30000;
  y = j.axes[1] / 30000;
  button1 = j.buttons[0] != 0 ? 1 : 0;
  button2 = j.buttons[1] != 0 ? 1 : 0;
}

RtInt JOYSTICK_COUNT() { return 1; }

// An index outside 0 to JOYSTICK_COUNT()-1 selects joystick 0; with a count of 1, every call
// leaves joystick 0 selected.
void JOYSTICK_SELECT(RtInt index) {
  // A negative index is as unknown as one past the count.
  if (ravelin::InputState* input = Input()) input->currentJoystick = index >= 0 && index < JOYSTICK_COUNT() ? index : 0;
}

void JOYSTICK_RUMBLE(RtInt index, RtInt milliseconds, RtNumber x, RtNumber y) {
  // The arguments are passed through unchanged.
  if (ravelin::InputState* input = Input()) input->Rumble(index, milliseconds, x, y);
}
