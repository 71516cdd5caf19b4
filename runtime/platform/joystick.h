// Joysticks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ravelin::platform {

// ---- Joysticks (joystick.cpp) ----
constexpr int kMaxJoysticks = 10;
constexpr std::uint32_t kHatCentred = 0xFFFFFFFFu;

struct JoystickReading {
  std::int32_t axes[6] = {};        // X, Y, Z, Rx, Ry, Rz in -32768 … 32767
  std::uint32_t pov = kHatCentred;  // first hat in hundredths of a degree, clockwise from up
  std::uint8_t buttons[32] = {};    // non-zero = down
};

bool StartJoysticks();  // false when the joystick subsystem cannot start
void StopJoysticks();
class Joystick {
 public:
  static std::unique_ptr<Joystick> Open(int index);  // null when there is no such joystick
  ~Joystick();
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;
  JoystickReading Read();
  std::string Name() const;
  // Both motors at strength 0 … 1 for the given time.
  bool Rumble(double strength, int milliseconds);

 private:
  explicit Joystick(void* handle) : handle_(handle) {}
  void* handle_;
};
int JoystickCount();
// The readings of the joysticks open, from index 0 up, updated first; returns their count.
int ReadOpenJoysticks(JoystickReading readings[kMaxJoysticks]);

}  // namespace ravelin::platform
