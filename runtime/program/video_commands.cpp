#include "lifetimes/video_host.h"

#include "frame/frame_loop.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "frame/service_step.h"
#include "gfx2d/video_screen.h"
#include "input/input_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace ravelin::lifetimes {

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
}  // namespace

std::unique_ptr<sound::VideoHost> MakeRuntimeVideoHost() { return std::make_unique<RuntimeVideoHost>(); }

}  // namespace ravelin::lifetimes
