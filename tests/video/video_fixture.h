// Videos played by the runtime inside the test process, in a real 1024 × 768
// window under Xvfb, with SDL's disk audio driver writing the mix to a file.
// VIDEO_PLAY blocks the test's thread, so a second thread acts as the user:
// it looks at the window from outside and presses keys and buttons with XTest.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "e2e/screen_reader.h"
#include "support/runtime_fixture.h"

namespace ravelin::video_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline constexpr int kClientWidth = 1024, kClientHeight = 768;
// The clips' two halves, as tools/make-test-clips.sh paints them.
struct Rgb {
  int r, g, b;
};
inline constexpr Rgb kTopColour{0xC0, 0x40, 0x20};
inline constexpr Rgb kBottomColour{0x20, 0x80, 0xC0};
// YUV 4:2:0 and back: a few levels either way inside the picture.
inline constexpr int kYuvTolerance = 8;

inline std::string Clip(const std::string& name) { return std::string(RAVELIN_VIDEO_CLIPS) + "/" + name; }

// CTest makes the clips first; a test program run by hand makes them itself.
inline void EnsureClips() {
  if (!std::filesystem::exists(Clip("jump_320x240.mp4"))) {
    std::system((std::string(RAVELIN_MAKE_CLIPS) + " " + RAVELIN_VIDEO_CLIPS).c_str());
  }
}

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the user's part on a thread of its own, joined when it goes.
class User {
 public:
  explicit User(std::function<void()> part) : thread_(std::move(part)) {}
  ~User() { thread_.join(); }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

 private:
  std::thread thread_;
};

class VideoTest : public RuntimeTest {
 protected:
  static void SetUpTestSuite() { EnsureClips(); }

  void StartWindow() {
    audioPath_ = tempDir_ + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioPath_.c_str(), 1);
    Start(60, false, kClientWidth, kClientHeight);
    if (!started_) return;
    windowId_ = ravelin::testing::FindWindow("ravelin_test", 30s);
    ASSERT_FALSE(windowId_.empty());
    ravelin::testing::FocusWindow(windowId_);
    FRAME_SHOW();
  }

  void TearDown() override {
    RuntimeTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Empty without a window: import without one would wait for a click.
  ravelin::testing::Screenshot Shot() const {
    if (windowId_.empty()) return {};
    return ravelin::testing::TakeScreenshot(windowId_, kClientWidth, kClientHeight);
  }

  // Waits until the window shows the top half's colour at (x, y); the last
  // screenshot taken, empty when it never did.
  ravelin::testing::Screenshot WaitForPicture(int x, int y) const {
    ravelin::testing::Screenshot shot;
    ravelin::testing::WaitUntil(
        [&] {
          shot = Shot();
          return shot.width > 0 && shot.Matches(x, y, kTopColour.r, kTopColour.g, kTopColour.b, kYuvTolerance);
        },
        15s);
    return shot;
  }

  // A key or button held long enough for a loop that polls once a frame.
  void Press(const std::string& keys) const {
    ravelin::testing::KeysDown down(keys);
    std::this_thread::sleep_for(250ms);
  }
  void Click() const {
    ravelin::testing::RunCommand("timeout 10 xdotool mousemove --window " + windowId_ +
                                 " 500 300 mousedown 1 sleep 0.25 mouseup 1");
  }

  std::string windowId_;
  std::string audioPath_;
};

}  // namespace ravelin::video_test
