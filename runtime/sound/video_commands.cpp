// The video commands: thin calls into the video player, with the running
// program's window and input as its host. Without a sound object (outside
// start-up and shutdown) there is nothing to play into.
#include "sound/sound_system.h"
#include "sound/video_player.h"

namespace {
RtInt PlayVideoCommand(const RtString& file, bool loop) {
  using namespace ravelin::sound;
  SoundSystem* sound = ActiveSound();
  if (sound == nullptr || sound->videoHost() == nullptr) return kVideoNotPlayable;
  const RtInt result =
      PlayVideo(std::string_view(file.Data(), file.Length()), loop, sound->deviceOpen(), *sound->videoHost());
  if (result == kVideoNotPlayable) ravelin::RecordError(ravelin::kErrorNoSuchFile);
  return result;
}
}  // namespace

RtInt VIDEO_PLAY(const RtString& file) { return PlayVideoCommand(file, false); }

RtInt VIDEO_PLAY_LOOP(const RtString& file) { return PlayVideoCommand(file, true); }
