// The sound object: the table of sound slots, each with up to four copies of
// one sample on mixer channels of their own, and the one music player.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "ravelin.h"
#include "sound/music_player.h"

namespace ravelin::sound {

inline constexpr int kSoundSlots = 256;
inline constexpr int kMaxCopies = 4;
inline constexpr RtInt kNoChannel = -1;

class SoundSystem {
 public:
  // The audio device opens when a sound command first needs it: probing the
  // system's audio costs a start-up that plays nothing up to a tenth of a
  // second. Without a device every command does nothing.
  SoundSystem() = default;
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Opens the device on the first call (logging why once when there is
  // none); whether it is open.
  bool DeviceOpen();
  bool DeviceIsOpen() const { return device_ == Device::Open; }  // without trying

  // Loads a WAV through the general resolver; false leaves the slot empty.
  bool Load(std::string_view name, int slot, int copies);
  RtInt Play(int slot, double pan, double volume);  // channel number or kNoChannel
  bool Playing(RtInt channel) const;
  void Stop(RtInt channel);
  void StopAll();
  int FreeSlot() const;  // lowest empty slot, or -1

  MusicPlayer& Music() { return music_; }

 private:
  struct Slot {
    int copies = 0;    // 0: empty
    int nextCopy = 0;  // the copy played last
    std::string fileName;
    std::unique_ptr<platform::SoundSample> sample;  // shared by every copy
  };
  static int ClampSlot(int slot) { return slot > kSoundSlots - 1 ? kSoundSlots - 1 : slot; }
  static int MixerChannel(int slot, int copy) { return slot * kMaxCopies + copy; }
  void Free(Slot& slot, int index);
  void StopSlot(int index);

  enum class Device { NotTried, Open, Unavailable };
  Device device_ = Device::NotTried;
  std::array<Slot, kSoundSlots> slots_;
  MusicPlayer music_;
};

// The running program's sound object, or null before start-up and after shutdown.
SoundSystem* ActiveSound();
void SetActiveSound(SoundSystem* sound);  // handed over by start-up, taken back at shutdown

}  // namespace ravelin::sound
