/*
 * Holds the sound slot table and the music player, and opens the audio device only when a command
 * first needs it. Load fills a slot with one WAV sample shared by up to kMaxCopies mixer channels.
 * Play picks a copy and returns slot times 256 plus copy, which Playing and Stop split back apart.
 * Slot numbers above the table clamp to the last slot, and negative ones are refused.
 */
#include "sound/sound_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "files/resolved_file.h"
#include "sound/wav_reader.h"

namespace ravelin::sound {

namespace {
// A WAV larger than this is refused before it is read.
constexpr std::size_t kMaxWavBytes = 256u * 1024 * 1024;
}  // namespace

namespace {
SoundSystem* activeSound = nullptr;
}  // namespace

SoundSystem* ActiveSound() { return activeSound; }
void SetActiveSound(SoundSystem* sound) { activeSound = sound; }

bool SoundSystem::DeviceOpen() {
  if (device_ == Device::NotTried) {
    // The device is tried only once: Unavailable is never retried, so the log line is written
    // once.
    device_ = platform::StartAudio() ? Device::Open : Device::Unavailable;
    if (device_ == Device::Unavailable) {
      LOG_APPEND(RtString("Sound unavailable: ") + platform::LastAudioError().c_str());
    }
  }
  return device_ == Device::Open;
}

SoundSystem::~SoundSystem() {
  music_.Stop();
  // Each slot's channels are halted before its sample is released.
  for (int i = 0; i < kSoundSlots; ++i) Free(slots_[i], i);
}

void SoundSystem::StopSlot(int index) {
  for (int copy = 0; copy < slots_[index].copies; ++copy) {
    platform::HaltChannel(MixerChannel(index, copy));
  }
}

void SoundSystem::Free(Slot& slot, int index) {
  StopSlot(index);
  slot.sample.reset();
  slot.copies = 0;
  slot.nextCopy = 0;
}

bool SoundSystem::Load(std::string_view name, int slotIndex, int copies) {
  if (slotIndex < 0) return false;
  slotIndex = ClampSlot(slotIndex);
  Slot& slot = slots_[slotIndex];
  // The slot is emptied before the device check, so a failed load leaves it empty rather than
  // holding the old sample.
  Free(slot, slotIndex);
  if (!DeviceOpen()) return false;
  slot.fileName = name;
  std::vector<std::uint8_t> bytes;
  if (!files::ReadResolvedFile(name, bytes, kMaxWavBytes)) return false;
  const std::optional<WavLayout> layout = ReadWavLayout(bytes);
  if (!layout) return false;
  const platform::PcmFormat format{layout->channels, layout->bitsPerSample,
                                   layout->samplesPerSecond};
  slot.sample = platform::SoundSample::FromPcm(format, bytes.data() + layout->dataOffset,
                                               layout->dataBytes);
  if (!slot.sample) return false;
  // Copies of 0 or less become 1, and more than 4 become 4.
  slot.copies = std::clamp(copies, 1, kMaxCopies);
  return true;
}

RtInt SoundSystem::Play(int slotIndex, double pan, double volume) {
  if (slotIndex < 0) return kNoChannel;
  slotIndex = ClampSlot(slotIndex);
  Slot& slot = slots_[slotIndex];
  if (slot.copies == 0) return kNoChannel;
  // Pan and volume in hundredths of a decibel, as the buffers of the
  // original sound API took them. NaN counts as the middle and as silence.
  const double panClamped = std::isnan(pan) ? 0.0 : std::clamp(pan, -1.0, 1.0);
  // Pan -0.5 gives -5000. Volume 0.5 is 50 percent, so 50*100-10000 gives -5000, and full volume
  // gives 0.
  const int panHundredths = static_cast<int>(std::trunc(10000.0 * panClamped));
  const double percent = std::isnan(volume) ? 0.0 : std::clamp(volume * 100.0, 0.0, 100.0);
  const int volumeHundredths = static_cast<int>(percent) * 100 - 10000;

  // The copy used last if it is free, else the next one round, cutting it off.
  int copy = slot.nextCopy;
  if (platform::ChannelPlaying(MixerChannel(slotIndex, copy))) {
    // With one copy, a busy channel refuses the play instead of cutting itself off.
    if (slot.copies == 1) return kNoChannel;
    copy = (copy + 1) % slot.copies;
    slot.nextCopy = copy;
  }
  if (!platform::PlayOnChannel(MixerChannel(slotIndex, copy), *slot.sample, panHundredths,
                               volumeHundredths)) {
    return kNoChannel;
  }
  // Slot 3, copy 2 gives channel 3*256+2 = 770.
  return slotIndex * 256 + copy;
}

bool SoundSystem::Playing(RtInt channel) const {
  if (channel < 0) return false;
  const int slotIndex = channel / 256, copy = channel % 256;
  // A copy the slot no longer has, as after a reload with fewer copies, reads as not playing.
  if (slotIndex >= kSoundSlots || copy >= slots_[slotIndex].copies) return false;
  return platform::ChannelPlaying(MixerChannel(slotIndex, copy));
}

void SoundSystem::Stop(RtInt channel) {
  if (channel < 0) return;
  const int slotIndex = channel / 256, copy = channel % 256;
  if (slotIndex >= kSoundSlots) return;
  if (copy >= slots_[slotIndex].copies) {
    StopSlot(slotIndex);  // a copy number the slot does not have stops them all
  } else {
    platform::HaltChannel(MixerChannel(slotIndex, copy));
  }
}

void SoundSystem::StopAll() {
  for (int i = 0; i < kSoundSlots; ++i) StopSlot(i);
}

int SoundSystem::FreeSlot() const {
  for (int i = 0; i < kSoundSlots; ++i) {
    // Emptiness is judged by the sample alone, so a slot whose load failed counts as free.
    if (!slots_[i].sample) return i;
  }
  return -1;
}

}  // namespace ravelin::sound
