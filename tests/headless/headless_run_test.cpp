// Headless start-up: without a display the same drawing goes to an off-screen
// surface, read back by PIXEL_GET, grabs, SCREEN_SAVE and the frame files as
// a window's; without the switch the missing display is named.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_run.h"
#include "support/x_session.h"

namespace ravelin::testing {
namespace {

// rfind(start, 0) matches only at position 0, so this keeps the lines that begin with start, in
// order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(HeadlessRun, WithoutDisplayOrSwitchTheMessageNamesTheSwitchAndTheSettingRunsIt) {
  const std::string folder = MakeTempDirectory("headless");
  // Headless off, display gone: as headless, but the switch left out.
  auto options = RunOptions(folder, "headless_probe", {}, true, {});
  options.env.erase("RAVELIN_HEADLESS");
  RunResult run;
  {
    ChildProcess child(options);
    // The run must end on its own within 60 seconds; exit code 1 is checked below.
    ASSERT_TRUE(child.Wait(std::chrono::seconds(60), run.exitCode));
  }
  run.output = ReadFile(folder + "/output.txt");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Init GFX failed: no display (set RAVELIN_HEADLESS=1 to run without one)"),
            std::string::npos)
      << run.output;
  // The probe prints its frame lines from its main routine, so none means start-up stopped before
  // it.
  EXPECT_TRUE(LinesStartingWith(run.output, "frame").empty()) << "the main routine ran";

  // The settings' field asks for the same as the variable.
  options.args = {ProgramPath("headless_probe"), "", "2", "headless"};
  {
    ChildProcess child(options);
    ASSERT_TRUE(child.Wait(std::chrono::seconds(60), run.exitCode));
  }
  run.output = ReadFile(folder + "/output.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "frame ").size(), 3u) << run.output;
}

TEST(HeadlessRun, DrawsExactlyWhatTheWindowShows) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display for the windowed run";
  struct Picture {
    std::string output;
    std::string saved;
    std::vector<std::string> frames;
  };
  // Each run gets its own folder and saves every frame, passing the probe a picture path and a
  // count of 3.
  auto run = [](bool headless) {
    const std::string folder = MakeTempDirectory(headless ? "headless" : "windowed");
    RunResult result = RunToEnd(folder, "headless_probe", {folder + "/scene.png", "3"}, headless,
                                {{"RAVELIN_FRAMES", folder + "/frames"}});
    EXPECT_TRUE(result.ended && result.exitCode == 0) << result.output;
    Picture picture;
    picture.output = result.output;
    picture.saved = ReadFile(folder + "/scene.png");
    // Start-up's empty frame, then the program's three.
    for (int frame = 0; frame <= 3; ++frame) {
      // The names are spelled out for frames 0 to 3 in FrameFileName's six-digit form.
      picture.frames.push_back(ReadFile(folder + "/frames/frame-00000" + std::to_string(frame) + ".png"));
    }
    return picture;
  };
  const Picture windowed = run(false);
  const Picture headless = run(true);

  const std::vector<std::string> pixels = LinesStartingWith(headless.output, "pixel ");
  // There must be exactly one PIXEL_GET line, the same in both runs, and it must not be the zero
  // reading.
  ASSERT_EQ(pixels.size(), 1u) << headless.output;
  EXPECT_EQ(pixels, LinesStartingWith(windowed.output, "pixel "));
  EXPECT_NE(pixels[0], "pixel 0 0") << "PIXEL_GET read nothing drawn";
  // The probe reports SCREEN_SAVE's result, and the saved picture file must then match the
  // windowed one byte for byte.
  EXPECT_EQ(LinesStartingWith(headless.output, "saved "), std::vector<std::string>{"saved 1"});
  ASSERT_FALSE(headless.saved.empty());
  EXPECT_TRUE(headless.saved == windowed.saved) << "SCREEN_SAVE pictures differ";
  for (std::size_t i = 0; i < headless.frames.size(); ++i) {
    ASSERT_FALSE(headless.frames[i].empty()) << "no frame file " << i;
    EXPECT_TRUE(headless.frames[i] == windowed.frames[i]) << "frame " << i << " differs";
  }
  // The grabbed corner drawn again at 240, 180 shows in the shown frame.
  EXPECT_TRUE(headless.frames[1] != headless.frames[2]) << "the grab's frame looks like a plain one";
}

TEST(HeadlessRun, ABadReplayFileEndsTheRunNamingTheLine) {
  struct Case {
    std::string script;
    std::string message;  // after "RAVELIN_REPLAY: <file>, "
    bool mainRan;
  };
  // The first case fails while the script is read, before any frame. The second is only found once
  // frames have run, so frame lines appear.
  const std::vector<Case> cases = {
      {"2 key-down 30\n3 key-dwn 30\n", "line 3: unknown entry 'key-dwn'", false},
      // Paused frames stand still: a focus given back only in a later frame never comes.
      {"1 focus-gained\n3 focus-lost\n9 focus-gained\n",
       "line 3: the focus is not given back in the same frame, and the paused program would wait for it "
       "forever",
       true},
  };
  for (const Case& c : cases) {
    const std::string folder = MakeTempDirectory("headless");
    // The header line is written by hand ahead of each case's entries.
    std::ofstream(folder + "/bad.replay", std::ios::binary) << "ravelin-replay 1\n" << c.script;
    RunResult run =
        RunToEnd(folder, "headless_probe", {"", "20"}, true, {{"RAVELIN_REPLAY", folder + "/bad.replay"}});
    ASSERT_TRUE(run.ended) << c.script;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("RAVELIN_REPLAY: " + folder + "/bad.replay, " + c.message), std::string::npos)
        << run.output;
    EXPECT_EQ(LinesStartingWith(run.output, "frame").empty(), !c.mainRan) << run.output;
  }
}

TEST(HeadlessRun, BadFramesTextIsSaidAndTheRunGoesOn) {
  const std::string folder = MakeTempDirectory("headless");
  // every=two is refused, but the run goes on with its default count and creates no frames folder.
  RunResult run = RunToEnd(folder, "headless_probe", {}, true, {{"RAVELIN_FRAMES", folder + "/f,every=two"}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("RAVELIN_FRAMES: 'every' needs a whole number of at least 1, not 'two'; "
                            "the run goes on without saving frames"),
            std::string::npos)
      << run.output;
  // With no arguments the probe shows six frame lines.
  EXPECT_EQ(LinesStartingWith(run.output, "frame ").size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(folder + "/f"));
}

TEST(HeadlessRun, AReplayDrivesEventsAndPolledInput) {
  const std::string folder = MakeTempDirectory("headless");
  {
    std::ofstream replay(folder + "/keys.replay", std::ios::binary);
    // Each entry is a frame number, a kind and its values.
    replay << "ravelin-replay 1\n"
              "1 focus-gained\n"
              "3 key-down 30\n"
              "3 motion 50 60 50 60\n"
              "4 button-down 1 50 60\n"
              "5 joystick 0 32767 0 0 0 0 0 4294967295 0\n"
              "6 key-up 30\n"
              "6 button-up 1 51 62\n"
              "8 end\n";
  }
  RunResult run = RunToEnd(folder, "headless_probe", {"", "20"}, true,
                           {{"RAVELIN_REPLAY", folder + "/keys.replay"}, {"RAVELIN_FIXED_STEP", "1"}});
  ASSERT_TRUE(run.ended);
  // Traced through the script: key-down in frame 3 reads as held from frame 3, and button-down in
  // frame 4 shows from frame 4. The joystick's first axis at 32767 shows as joy 100 from frame 5
  // and stays. Key-up and button-up in frame 6 release both and move the pointer to 51, 62. The
  // end in frame 8 leaves frames 0 to 7.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // What arrived with frame N shows in the program's frame N (counted from
  // 0 after start-up's empty frame).
  EXPECT_EQ(LinesStartingWith(run.output, "frame "), (std::vector<std::string>{
                                                          "frame 0 key30 0 mouse 0 0 0 joy 0",
                                                          "frame 1 key30 0 mouse 0 0 0 joy 0",
                                                          "frame 2 key30 0 mouse 0 0 0 joy 0",
                                                          "frame 3 key30 1 mouse 50 60 0 joy 0",
                                                          "frame 4 key30 1 mouse 50 60 1 joy 0",
                                                          "frame 5 key30 1 mouse 50 60 1 joy 100",
                                                          "frame 6 key30 0 mouse 51 62 0 joy 100",
                                                          "frame 7 key30 0 mouse 51 62 0 joy 100",
                                                      }))
      << run.output;
}


TEST(HeadlessRun, RecordedKeysReplayToTheSameFrames) {
  if (!HaveDisplay()) GTEST_SKIP() << "the recording needs an X display";
  const std::string folder = MakeTempDirectory("record");
  const std::string script = folder + "/keys.replay";
  std::string recordedOutput;
  {
    // A count of a million keeps the probe running until SIGTERM; this run is windowed on the
    // test's display.
    ChildProcess child(RunOptions(folder, "headless_probe", {"", "1000000"}, false,
                                  {{"RAVELIN_RECORD", script}, {"RAVELIN_FIXED_STEP", "1"}}));
    std::size_t seen = 0;
    // Waits until the program has shown some more frames.
    auto framesPass = [&](std::size_t count) {
      // seen is cumulative: each call waits until the output file holds more frame lines than all
      // counts so far.
      seen += count;
      EXPECT_TRUE(WaitUntil([&] { return LinesStartingWith(ReadFile(folder + "/output.txt"), "frame ").size() > seen; },
                            std::chrono::seconds(60)));
    };
    const std::string window = FindWindow("headless_probe", std::chrono::seconds(30));
    ASSERT_FALSE(window.empty()) << "running: " << child.Running() << "\n" << ReadFile(folder + "/output.txt");
    FocusWindow(window);
    framesPass(20);
    RunCommand("xdotool keydown a");
    framesPass(20);
    // One xdotool command moves the pointer into the window and releases A.
    RunCommand("xdotool mousemove --window " + window + " 40 30 keyup a");
    framesPass(20);
    ASSERT_TRUE(child.Signal(SIGTERM));
    int code = -1;
    ASSERT_TRUE(child.Wait(std::chrono::seconds(30), code));
    EXPECT_EQ(code, 0);
    recordedOutput = ReadFile(folder + "/output.txt");
  }
  const std::vector<std::string> recorded = LinesStartingWith(recordedOutput, "frame ");
  // Counts the frame lines where key 30 reads as held.
  auto held = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find(" key30 1 ") != std::string::npos; });
  };
  EXPECT_GT(held(recorded), 0) << "A never read as held while recording";

  const std::string replayFolder = MakeTempDirectory("replay");
  // The recorded script is replayed headless with the same count and the fixed step.
  RunResult replay = RunToEnd(replayFolder, "headless_probe", {"", "1000000"}, true,
                              {{"RAVELIN_REPLAY", script}, {"RAVELIN_FIXED_STEP", "1"}});
  ASSERT_TRUE(replay.ended);
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  const std::vector<std::string> replayed = LinesStartingWith(replay.output, "frame ");
  // The line counts must match, then each line in order; the ASSERT stops at the first difference
  // and prints the recording.
  EXPECT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < std::min(replayed.size(), recorded.size()); ++i) {
    ASSERT_EQ(replayed[i], recorded[i]) << "the first frame to differ; the recording:\n" << ReadFile(script);
  }
}

TEST(HeadlessRun, TheFixedStepClockMovesOneFrameIntervalAFrame) {
  const std::string folder = MakeTempDirectory("headless");
  // A count of 4 gives five time lines. Each frame adds 1000 / 60 ms, so frame 2 reads 33.333;
  // frame 3 reads 33.333 + 16.667 + 5 = 55.000, and frame 4 reads 71.667.
  RunResult run = RunToEnd(folder, "headless_probe", {"", "4"}, true, {{"RAVELIN_FIXED_STEP", "1"}});
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // 60 frames a second; frame 2 also waits 5 ms, which passes on the same clock.
  EXPECT_EQ(LinesStartingWith(run.output, "time "),
            (std::vector<std::string>{"time 0 0.000", "time 1 16.667", "time 2 33.333", "time 3 55.000",
                                      "time 4 71.667"}))
      << run.output;
}

}  // namespace
}  // namespace ravelin::testing
