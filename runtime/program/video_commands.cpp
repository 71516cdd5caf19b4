// The video commands: the player's loop runs here, with the running
// program's window, 2D drawing, input and service step as its host. Without
// a sound object (outside start-up and shutdown) there is nothing to play into.
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "gfx2d/video_screen.h"
#include "input/input_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "program/frame_step.h"
#include "program/service_step.h"
#include "sound/sound_system.h"
#include "sound/video_player.h"

namespace ravelin::program {

namespace {
constexpr int kIdleMs = 4;

class RuntimeVideoHost final : public sound::VideoHost {
 public:
  bool ClientSize(int& width, int& height) override { return VideoScreen::ClientSize(width, height); }

  bool InputHeld() override {
    InputState* input = Runtime().input.get();
    if (input == nullptr) return false;
    input->PollKeyboard(RuntimeWindowActive());
    for (int key = 0; key < platform::kKeyCount; ++key) {
      if (input->KeyDown(key)) return true;
    }
    return input->AnyButton();
  }

  void Service() override { ServiceStep(); }

  void ShowPicture(const platform::VideoPicture& picture) override {
    if (!screen_) screen_ = std::make_unique<VideoScreen>();
    screen_->Upload(picture.width, picture.height, picture.rgba.data());
  }

  void Present(const sound::VideoRect& where) override {
    if (!screen_) screen_ = std::make_unique<VideoScreen>();
    screen_->Draw(where.x, where.y, where.width, where.height);
    if (Runtime().renderer) Runtime().renderer->Present();
  }

  // Short enough that a picture falling due is shown within a few ms.
  void Idle() override { platform::SleepMs(kIdleMs); }

  void Finish() override { screen_.reset(); }

 private:
  std::unique_ptr<VideoScreen> screen_;  // while a video plays
};

RtInt PlayVideoCommand(const RtString& file, bool loop) {
  sound::SoundSystem* sound = sound::ActiveSound();
  if (sound == nullptr) return sound::kVideoNotPlayable;
  RuntimeVideoHost host;
  const RtInt result = sound::PlayVideo(std::string_view(file.Data(), file.Length()), loop, sound->DeviceOpen(), host);
  if (result == sound::kVideoNotPlayable) RecordError(kErrorNoSuchFile);
  return result;
}
}  // namespace

}  // namespace ravelin::program

RtInt VIDEO_PLAY(const RtString& file) { return ravelin::program::PlayVideoCommand(file, false); }

RtInt VIDEO_PLAY_LOOP(const RtString& file) { return ravelin::program::PlayVideoCommand(file, true); }
