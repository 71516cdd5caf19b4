// The sound example from outside: with the mouse at the window's left edge,
// Space plays the beep on the left speaker only, over the looping tune on
// both. SDL's disk audio driver writes what the program mixed to a file.
#include <cstdlib>
#include <cstring>

#include "program_session.h"

namespace {

using namespace std::chrono_literals;

class SoundBoard : public ravelin::testing::ProgramTest {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

struct Peaks {
  int left = 0, right = 0;
};

Peaks ReadPeaks(const std::string& path) {
  const std::string bytes = ravelin::testing::ReadFile(path);
  Peaks peaks;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::int16_t frame[2];
    std::memcpy(frame, bytes.data() + i, sizeof frame);
    peaks.left = std::max(peaks.left, std::abs(static_cast<int>(frame[0])));
    peaks.right = std::max(peaks.right, std::abs(static_cast<int>(frame[1])));
  }
  return peaks;
}

TEST_F(SoundBoard, SpaceBeepsOnTheSideOfTheMouseOverTheTune) {
  const std::string output = tempDir_ + "/audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);  // the program inherits these
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  auto child = Launch(ravelin::testing::BuildDirectory() + "/examples/sound_board", "sound_board");
  ASSERT_FALSE(windowId_.empty());
  EXPECT_FALSE(HasLogLine("Sound unavailable")) << Diagnosis();
  ravelin::testing::RunCommand("timeout 10 xdotool mousemove --window " + windowId_ + " 1 100");
  std::this_thread::sleep_for(300ms);  // a few frames see the mouse there
  {
    ravelin::testing::KeysDown space("space");
    std::this_thread::sleep_for(300ms);
  }
  std::this_thread::sleep_for(500ms);  // the 0.15 s beep is mixed and written
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);

  // The tune plays at 0.4 of the beep's loudness on both sides; the beep,
  // panned fully left, shows only in the left channel's peak.
  const Peaks peaks = ReadPeaks(output);
  EXPECT_GT(peaks.right, 2000) << "the tune is not heard";
  EXPECT_LT(peaks.right, 6000) << "the beep leaked to the right";
  EXPECT_GT(peaks.left, 9000) << "the beep is not heard";
}

}  // namespace
