// The real programs, driven from outside with real X input events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/x_session.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::ChildProcess;

constexpr auto kStartTimeout = 30s;
constexpr auto kEndTimeout = 20s;

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ravelin::testing::HaveDisplay()) GTEST_SKIP() << "needs an X display";
    tempDir_ = ravelin::testing::MakeTempDirectory("e2e");
  }

  // Starts a program from a folder that is not its own.
  std::unique_ptr<ChildProcess> Start(const std::string& program, std::vector<std::string> extraArgs) {
    ChildProcess::Options options;
    options.args = {program};
    options.args.insert(options.args.end(), extraArgs.begin(), extraArgs.end());
    options.env = {{"TMPDIR", tempDir_}, {"RAVELIN_NO_DIALOGS", "1"}};
    options.workingDirectory = tempDir_;
    options.outputFile = tempDir_ + "/output.txt";
    return std::make_unique<ChildProcess>(options);
  }

  // Starts a program and waits until its window is up and has the focus.
  std::unique_ptr<ChildProcess> Launch(const std::string& program, const std::string& title,
                                       std::vector<std::string> extraArgs = {}) {
    auto child = Start(program, extraArgs);
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine("Init Finalized"); }, kStartTimeout))
        << "start-up did not finish";
    windowId_ = ravelin::testing::FindWindow(title, kStartTimeout);
    EXPECT_FALSE(windowId_.empty()) << "no window titled " << title;
    ravelin::testing::FocusWindow(windowId_);
    return child;
  }

  std::vector<std::string> Log() const { return ravelin::testing::ReadLines(tempDir_ + "/ErrorLog.txt"); }
  bool HasLogLine(const std::string& line) const { return Count(Log(), line) > 0; }
  std::string Output() const { return ravelin::testing::ReadFile(tempDir_ + "/output.txt"); }
  std::size_t FramesShown() const {
    std::string out = Output();
    return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
  }

  void ExpectCleanEnd(ChildProcess& child) {
    int code = -1;
    ASSERT_TRUE(child.Wait(kEndTimeout, code)) << "the program did not end";
    EXPECT_EQ(code, 0);
    std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Init GFX");
    EXPECT_EQ(Count(log, "Init Finalized"), 1u);
    EXPECT_EQ(log.back(), "Shut down RVL");
    EXPECT_EQ(Count(log, "Shut down RVL"), 1u);
  }

  std::string tempDir_;
  std::string windowId_;
};

std::string Example() { return ravelin::testing::BuildDirectory() + "/examples/clear_window"; }
std::string Probe() { return ravelin::testing::TestBinaryDirectory() + "/lifecycle_probe"; }

TEST_F(Lifecycle, EscapeEndsTheProgram) {
  auto child = Launch(Example(), "clear_window");
  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
}

TEST_F(Lifecycle, AltF4EndsTheProgram) {
  auto child = Launch(Example(), "clear_window");
  ravelin::testing::HoldKeys("alt+F4", 300);
  ExpectCleanEnd(*child);
}

TEST_F(Lifecycle, ClosingTheWindowEndsTheProgram) {
  auto child = Launch(Example(), "clear_window");
  ravelin::testing::CloseWindow(windowId_);
  ExpectCleanEnd(*child);
}

TEST_F(Lifecycle, EscapeCanBeTurnedOffButAltF4StillEnds) {
  auto child = Launch(Probe(), "lifecycle_probe", {"--no-escape"});
  ravelin::testing::HoldKeys("Escape", 300);
  std::size_t frames = FramesShown();
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() > frames + 10; }, 10s));
  EXPECT_TRUE(child->Running());
  ravelin::testing::HoldKeys("alt+F4", 300);
  ExpectCleanEnd(*child);
}

TEST_F(Lifecycle, QuitCallbackRunsOnceEvenWhenItEndsAgain) {
  auto child = Launch(Probe(), "lifecycle_probe", {"--quit-ends"});
  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
  EXPECT_EQ(Count(Log(), "RVL_ON_QUIT called"), 1u);
}

TEST_F(Lifecycle, EndAndRunStartsTheOtherProgramAfterShutdown) {
  std::string marker = tempDir_ + "/started by the ending program";
  auto child = Start(Probe(), {"--end-and-run", marker});
  ExpectCleanEnd(*child);
  EXPECT_EQ(Count(Log(), "RVL_ON_QUIT called"), 1u);
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return access(marker.c_str(), F_OK) == 0; }, 10s));
}

TEST_F(Lifecycle, EachRunStartsAFreshLogFromItsOwnFolder) {
  for (int run = 0; run < 2; ++run) {
    auto child = Launch(Probe(), "lifecycle_probe");
    ravelin::testing::HoldKeys("Escape", 300);
    ExpectCleanEnd(*child);
  }
  std::vector<std::string> log = Log();
  // The second run's log alone: one start, one end.
  EXPECT_EQ(Count(log, "Init GFX"), 1u);
  EXPECT_EQ(Count(log, "Shut down RVL"), 1u);
  // Started from the temporary folder, the program runs in its own folder.
  EXPECT_EQ(Count(log, "cwd " + ravelin::testing::TestBinaryDirectory()), 1u);
  EXPECT_EQ(Count(log, "error code at start 0"), 1u);
  auto timer = std::find_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("timer at start ", 0) == 0; });
  ASSERT_NE(timer, log.end());
  double startMs = std::stod(timer->substr(15));
  EXPECT_GE(startMs, 0.0);
  EXPECT_LT(startMs, 500.0);
}

TEST_F(Lifecycle, LosingTheFocusPausesUntilItComesBack) {
  auto child = Launch(Probe(), "lifecycle_probe");
  ChildProcess::Options thief;
  thief.args = {ravelin::testing::TestBinaryDirectory() + "/xwin", "steal-focus", "1500"};
  thief.outputFile = "/dev/null";
  ChildProcess stealer(thief);
  ASSERT_TRUE(ravelin::testing::WaitUntil(
      [&] { return ravelin::testing::WindowTitle(windowId_) == "lifecycle_probe <pause>"; }, 10s));
  std::size_t frames = FramesShown();
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(FramesShown(), frames + 1) << "frames went on while paused";
  int code = 0;
  ASSERT_TRUE(stealer.Wait(10s, code));
  ravelin::testing::FocusWindow(windowId_);
  EXPECT_TRUE(ravelin::testing::WaitUntil(
      [&] { return ravelin::testing::WindowTitle(windowId_) == "lifecycle_probe"; }, 10s));
  frames = FramesShown();
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() > frames + 10; }, 10s));
  ravelin::testing::HoldKeys("Escape", 300);
  ExpectCleanEnd(*child);
}

}  // namespace
