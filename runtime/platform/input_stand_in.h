// Scripted input: a stand-in that replaces the input devices (a replay) and a
// listener that hears what the devices give (a recording). Both sit where
// events and polled state leave the platform, so a script drives the keys
// held, the mouse and the focus exactly as the devices would.
#pragma once

#include <cstdint>

#include "platform/events.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace ravelin::platform {

// What the program can read from the devices without events, at one moment.
struct PolledInput {
  std::uint8_t keys[kKeyCount] = {};  // 0x80 for a key held down
  MouseReading mouse;
  bool focus = false;  // the program's window has the keyboard
  int joystickCount = 0;  // open joysticks, index 0 up
  JoystickReading joysticks[kMaxJoysticks];
};

// While one is set, events, keys, the mouse, the focus and joystick readings
// come from it; real input is taken from the system and dropped.
class InputStandIn {
 public:
  virtual ~InputStandIn() = default;
  virtual bool EventWaiting() = 0;
  virtual bool NextEvent(Event& event) = 0;  // false when none is due
  virtual const PolledInput& Polled() const = 0;
  virtual void TakeRelativeMotion(int& dx, int& dy) = 0;
};

// Hears each event handed to the program, and the polled state each time the
// event queue has run dry (which is when the devices' state has taken in
// every event handed over).
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void EventDelivered(const Event& event) = 0;
  virtual void QueueDrained(const PolledInput& state) = 0;
};

// Null removes them. Neither is owned.
void SetInputStandIn(InputStandIn* standIn);
InputStandIn* CurrentInputStandIn();
void SetInputListener(InputListener* listener);

}  // namespace ravelin::platform
