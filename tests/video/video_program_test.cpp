// A program playing a video, ended from outside: closing its window ends the
// program through the normal shutdown while the video plays; a key ends the
// video and the program goes on, its RVL_WIN32_MSG having been called for
// the window's messages meanwhile.
#include <cstring>

#include "e2e/program_session.h"
#include "video_fixture.h"

namespace ravelin::video_test {
namespace {

class VideoProgram : public ravelin::testing::ProgramTest {
 protected:
  static void SetUpTestSuite() { EnsureClips(); }
  void TearDown() override { unsetenv("RAVELIN_TEST_VIDEO"); }

  std::unique_ptr<ravelin::testing::ChildProcess> LaunchPlaying() {
    setenv("RAVELIN_TEST_VIDEO", Clip("halves_320x240.mp4").c_str(), 1);  // the program inherits it
    auto child = Launch(ravelin::testing::TestBinaryDirectory() + "/video_probe", "video_probe");
    EXPECT_TRUE(ravelin::testing::WaitUntil(
        [&] {
          const auto shot = ravelin::testing::TakeScreenshot(windowId_, 640, 480);
          return shot.width > 0 && shot.Matches(320, 100, kTopColour.r, kTopColour.g, kTopColour.b, kYuvTolerance);
        },
        15s))
        << "the video is not shown\n" << Diagnosis();
    return child;
  }
};

TEST_F(VideoProgram, ClosingTheWindowDuringTheVideoEndsTheProgram) {
  auto child = LaunchPlaying();
  ASSERT_FALSE(windowId_.empty());
  ravelin::testing::CloseWindow(windowId_);
  ExpectCleanEnd(*child);
  EXPECT_FALSE(HasLogLine("video returned 0")) << "the program went on after its window closed";
}

TEST_F(VideoProgram, KeyEndsTheVideoAndTheProgramGoesOn) {
  auto child = LaunchPlaying();
  ASSERT_FALSE(windowId_.empty());
  // Messages for the window while the video plays.
  ravelin::testing::RunCommand("timeout 10 xdotool mousemove --window " + windowId_ + " 100 100 sleep 0.1 mousemove --window " +
                               windowId_ + " 200 150");
  {
    ravelin::testing::KeysDown key("a");
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine("video returned 0"); }, 10s)) << Diagnosis();
  }
  const std::vector<std::string> log = Log();
  const auto messages = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("messages during video ", 0) == 0;
  });
  ASSERT_NE(messages, log.end());
  EXPECT_GT(std::atol(messages->c_str() + std::strlen("messages during video ")), 0) << *messages;
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() > 0; }, 10s)) << "no frames after the video";
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

}  // namespace
}  // namespace ravelin::video_test
