// cratefaller replayed headless on the fixed step: the same frames every
// time, and the same frames as the windowed run the replay was recorded from.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_run.h"
#include "input/input_script.h"
#include "support/x_session.h"

namespace ravelin::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Frame index -> the PNG file's bytes.
std::map<std::string, std::string> Frames(const std::string& folder) {
  // The map is keyed by file name, such as frame-000010.png; a folder that does not exist gives an
  // empty map, so a run that saved nothing compares as zero frames.
  std::map<std::string, std::string> frames;
  if (!fs::is_directory(folder)) return frames;
  for (const auto& entry : fs::directory_iterator(folder)) {
    frames[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return frames;
}

// Each call gets its own temporary folder from the tag and runs cratefaller headless on the fixed
// step, saving every tenth frame, then returns what it saved.
std::map<std::string, std::string> Replay(const std::string& script, const std::string& tag) {
  const std::string folder = MakeTempDirectory(tag);
  RunResult run = RunToEnd(folder, "cratefaller", {}, true,
                           {{"RAVELIN_REPLAY", script},
                            {"RAVELIN_FIXED_STEP", "1"},
                            {"RAVELIN_FRAMES", folder + "/frames,every=10"}});
  // A timeout or a non-zero exit fails the test, but the frames saved so far are still returned.
  EXPECT_TRUE(run.ended && run.exitCode == 0) << run.output;
  return Frames(folder + "/frames");
}

// The mouse to the middle of the ground, a press once crates lie there, a
// drag straight up, the release, and the end.
std::string WriteDragScript(const std::string& folder) {
  std::ostringstream text;
  // The script opens with the header, then gives the focus in frame 1.
  text << kInputScriptHeader << "\n1 focus-gained\n";
  int x = 0, y = 0;
  for (int frame = 10; frame < 50; ++frame) {
    // Frames 10 to 49 move the pointer in a straight line toward 512, 640. Frame 10 gives 512 * 1
    // / 40 = 12 and 16, and frame 49 gives exactly 512, 640. Each line carries the new position
    // and the step from the previous one.
    const int nx = 512 * (frame - 9) / 40, ny = 640 * (frame - 9) / 40;
    text << frame << " motion " << nx << " " << ny << " " << nx - x << " " << ny - y << "\n";
    x = nx, y = ny;
  }
  text << "400 button-down 1 " << x << " " << y << "\n";
  // Forty steps of 8 upward, in frames 401 to 440, take y from 640 to 320 while the button is
  // held.
  for (int frame = 401; frame <= 440; ++frame) {
    text << frame << " motion " << x << " " << y - 8 << " 0 -8\n";
    y -= 8;
  }
  text << "460 button-up 1 " << x << " " << y << "\n520 end\n";
  const std::string path = folder + "/drag.replay";
  std::ofstream(path, std::ios::binary) << text.str();
  return path;
}

TEST(CratefallerReplay, TheSameFramesEveryTime) {
  const std::string folder = MakeTempDirectory("replay");
  const std::string script = WriteDragScript(folder);
  const auto first = Replay(script, "replay-a");
  const auto second = Replay(script, "replay-b");
  ASSERT_EQ(first.size(), 52u);  // frames 0, 10 ... 510: the end closes the window before 520 shows
  EXPECT_TRUE(first == second) << "two replays gave different frames";

  // The drag did something: without it the scene stays as it falls.
  const std::string still = folder + "/still.replay";
  // This script has only the header and the end: no focus, no pointer and no button.
  std::ofstream(still, std::ios::binary) << kInputScriptHeader << "\n520 end\n";
  const auto undragged = Replay(still, "replay-still");
  ASSERT_EQ(undragged.size(), first.size());
  // Frame 390 comes after the pointer's approach, and frame 450 after the upward drag.
  EXPECT_TRUE(undragged.at("frame-000390.png") != first.at("frame-000390.png")) << "the mouse never showed";
  EXPECT_TRUE(undragged.at("frame-000450.png") != first.at("frame-000450.png")) << "the drag never showed";
}

TEST(CratefallerReplay, ARecordedWindowedRunReplaysHeadlessFrameForFrame) {
  if (!HaveDisplay()) GTEST_SKIP() << "the recording needs an X display";
  const std::string folder = MakeTempDirectory("record");
  const std::string script = folder + "/session.replay";
  const std::string frames = folder + "/frames";
  // Pads the number to six digits, so frame 30 is frame-000030.png.
  auto frameSaved = [&](int frame) {
    return fs::exists(frames + "/frame-" + std::string(6 - std::to_string(frame).size(), '0') +
                      std::to_string(frame) + ".png");
  };
  // Waits until the run has saved frames up to some tens of frames on.
  auto framesPass = [&](int& upTo, int count) {
    // upTo is cumulative over the calls; a timeout is only an expectation, so the session goes on.
    upTo += count;
    EXPECT_TRUE(WaitUntil([&] { return frameSaved(upTo); }, 60s)) << "frame " << upTo << " never came";
  };
  {
    ChildProcess child(RunOptions(folder, "cratefaller", {}, false,
                                  {{"RAVELIN_RECORD", script},
                                   {"RAVELIN_FIXED_STEP", "1"},
                                   {"RAVELIN_FRAMES", frames + ",every=10"}}));
    const std::string window = FindWindow("cratefaller", 30s);
    ASSERT_FALSE(window.empty()) << ReadFile(folder + "/output.txt");
    FocusWindow(window);
    int upTo = 0;
    framesPass(upTo, 200);  // crates have come
    RunCommand("xdotool mousemove_relative -- 30 250");
    framesPass(upTo, 20);
    RunCommand("xdotool mousedown 1");
    framesPass(upTo, 20);
    // Six steps of 40 pixels upward with the button held, 10 frames apart.
    for (int step = 0; step < 6; ++step) {
      RunCommand("xdotool mousemove_relative -- 0 -40");
      framesPass(upTo, 10);
    }
    RunCommand("xdotool mouseup 1");
    framesPass(upTo, 50);
    // SIGTERM must end the run with exit code 0, and the recording must then hold an end entry,
    // which is checked below.
    ASSERT_TRUE(child.Signal(SIGTERM));
    int code = -1;
    ASSERT_TRUE(child.Wait(30s, code));
    EXPECT_EQ(code, 0) << ReadFile(folder + "/output.txt");
  }
  const std::string recorded = ReadFile(script);
  for (const char* entry : {" button-down 1 ", " button-up 1 ", " motion ", " end"}) {
    EXPECT_NE(recorded.find(entry), std::string::npos) << "no" << entry << " in\n" << recorded;
  }
  const auto windowed = Frames(frames);
  const auto headless = Replay(script, "replay");
  // Frames are compared by name, and frames that only one side saved are skipped. The waits above
  // reach frame 350, about 35 saved frames, against the 30 required.
  EXPECT_EQ(headless.size(), windowed.size()) << "the replay ended elsewhere than the recording";
  std::size_t compared = 0;
  for (const auto& [name, bytes] : windowed) {
    auto found = headless.find(name);
    if (found == headless.end()) continue;
    ++compared;
    EXPECT_TRUE(found->second == bytes) << name << " differs between the recording and its replay";
  }
  EXPECT_GE(compared, 30u) << "too few frames saved by both";
}

}  // namespace
}  // namespace ravelin::testing
