// The one music stream: started from the beginning, restarted by the frame
// loop's check when it repeats, its volume remembered.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace ravelin::sound {

class MusicPlayer {
 public:
  // Stops what played, then plays the file read through the general resolver.
  // With repeat it starts again each time its length has passed. False when
  // the file cannot be read or is not music the mixer knows.
  bool Play(std::string_view name, bool repeat, double nowMs);
  void Stop();
  void SetVolume(double volume);  // the remembered volume again changes nothing
  void CheckRepeat(double nowMs);  // restarts repeating music whose time has come

 private:
  double NextRepeat(double nowMs) const;

  std::unique_ptr<platform::MusicStream> stream_;
  std::string fileName_;
  double lastVolume_ = -1.0;  // -1 after a start or a stop: the next volume always applies
  double repeatAtMs_ = 0.0;   // 0: no repeat
};

}  // namespace ravelin::sound
