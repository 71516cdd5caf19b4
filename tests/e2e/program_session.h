// A program under test, started from outside in its own temporary folder,
// with its log, its output and its window.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/x_session.h"

namespace ravelin::testing {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 30s;
constexpr auto kEndTimeout = 20s;

inline std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Holds keys down until the program has ended (or the end timeout passed):
// the program sees them however long it takes to reach its next frame.
inline void HoldKeysUntilEnd(ChildProcess& child, const std::string& keys) {
  KeysDown held(keys);
  WaitUntil([&] { return !child.Running(); }, kEndTimeout);
}

// The probe program the lifecycle and ending tests drive.
inline std::string LifecycleProbe() { return TestBinaryDirectory() + "/lifecycle_probe"; }

class ProgramTest : public ::testing::Test {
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
    options.env = extraEnv_;
    options.env["TMPDIR"] = tempDir_;
    options.env["RAVELIN_NO_DIALOGS"] = "1";
    options.workingDirectory = tempDir_;
    options.outputFile = tempDir_ + "/output.txt";
    spawned_ = std::chrono::steady_clock::now();  // no clock of the program's can start earlier
    return std::make_unique<ChildProcess>(options);
  }

  // Starts a program and waits until its window is up and has the focus.
  std::unique_ptr<ChildProcess> Launch(const std::string& program, const std::string& title,
                                       std::vector<std::string> extraArgs = {}) {
    auto child = Start(program, extraArgs);
    // A log left by an earlier run in the same folder ends with its shutdown;
    // this run's start-up is done once a log without one says so.
    EXPECT_TRUE(ravelin::testing::WaitUntil(
        [&] { return HasLogLine("Init Finalized") && !HasLogLine("Shut down RVL"); }, kStartTimeout))
        << "start-up did not finish\n" << Diagnosis();
    windowId_ = ravelin::testing::FindWindow(title, kStartTimeout);
    EXPECT_FALSE(windowId_.empty()) << "no window titled " << title << "\n" << Diagnosis();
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
    ASSERT_TRUE(child.Wait(kEndTimeout, code)) << "the program did not end\n" << Diagnosis();
    EXPECT_EQ(code, 0);
    std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Init GFX");
    EXPECT_EQ(Count(log, "Init Finalized"), 1u);
    EXPECT_EQ(log.back(), "Shut down RVL");
    EXPECT_EQ(Count(log, "Shut down RVL"), 1u);
  }

  // What the program logged and printed, for failure messages.
  std::string Diagnosis() const {
    std::string text = "log:\n" + ravelin::testing::ReadFile(tempDir_ + "/ErrorLog.txt") + "output (last 2000 bytes):\n";
    std::string out = Output();
    text += out.size() > 2000 ? out.substr(out.size() - 2000) : out;
    return text + "\nwindows: " + ravelin::testing::RunCommand("xdotool search --name . getwindowname %@ 2>&1 | head -20");
  }

  std::map<std::string, std::string> extraEnv_;  // more for the programs Start starts
  std::string tempDir_;
  std::string windowId_;
  std::chrono::steady_clock::time_point spawned_;  // just before the last Start
};

}  // namespace ravelin::testing
