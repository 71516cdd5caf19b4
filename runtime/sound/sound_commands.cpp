// The sound and music commands: thin calls into the running program's sound
// object. Without one (no audio device, or outside start-up and shutdown)
// they do nothing.
#include "sound/sound_system.h"

using ravelin::sound::ActiveSound;
using ravelin::sound::SoundSystem;

namespace {
SoundSystem* WorkingSound() {
  SoundSystem* sound = ActiveSound();
  return sound != nullptr && sound->DeviceOpen() ? sound : nullptr;
}

// For the commands that only act on what already plays: nothing plays before
// the device opens, so they leave it (and the mixer's library) unopened.
SoundSystem* SoundWithOpenDevice() {
  SoundSystem* sound = ActiveSound();
  return sound != nullptr && sound->DeviceIsOpen() ? sound : nullptr;
}
}  // namespace

void SOUND_LOAD(const RtString& file, RtInt slot, RtInt copies) {
  SoundSystem* sound = WorkingSound();
  if (sound == nullptr) return;
  if (!sound->Load(std::string_view(file.Data(), file.Length()), slot, copies)) {
    ravelin::RecordError(slot < 0 ? ravelin::kErrorOutOfBounds : ravelin::kErrorNoSuchFile);
  }
}

RtInt SOUND_PLAY(RtInt slot, RtNumber pan, RtNumber volume) {
  SoundSystem* sound = WorkingSound();
  return sound != nullptr ? sound->Play(slot, pan, volume) : ravelin::sound::kNoChannel;
}

RtInt SOUND_PLAYING(RtInt channel) {
  SoundSystem* sound = SoundWithOpenDevice();
  return sound != nullptr && sound->Playing(channel) ? 1 : 0;
}

void SOUND_STOP(RtInt channel) {
  if (SoundSystem* sound = SoundWithOpenDevice()) sound->Stop(channel);
}

void SOUND_STOP_ALL() {
  if (SoundSystem* sound = SoundWithOpenDevice()) sound->StopAll();
}

RtInt SOUND_FREE_SLOT() {
  // The table is there without a device too, every slot of it empty.
  SoundSystem* sound = ActiveSound();
  return sound != nullptr ? sound->FreeSlot() : -1;
}

void MUSIC_PLAY(const RtString& file, RtInt repeat) {
  SoundSystem* sound = WorkingSound();
  if (sound == nullptr) return;
  if (!sound->Music().Play(std::string_view(file.Data(), file.Length()), repeat != 0,
                           TIMER_RAW_MS())) {
    ravelin::RecordError(ravelin::kErrorNoSuchFile);
  }
}

void MUSIC_STOP() {
  if (SoundSystem* sound = SoundWithOpenDevice()) sound->Music().Stop();
}

void MUSIC_VOLUME(RtNumber volume) {
  if (SoundSystem* sound = SoundWithOpenDevice()) sound->Music().SetVolume(volume);
}
