// The real programs, driven from outside with real X input events.
#include <tuple>

#include "program_session.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::Count;
using ravelin::testing::LifecycleProbe;
using Lifecycle = ravelin::testing::ProgramTest;

// Used as Program's plain function pointer; the cratefaller entry below passes a lambda with no
// captures, which converts to the same pointer type.
std::string Example() { return ravelin::testing::BuildDirectory() + "/examples/clear_window"; }

// Every way out, in every program: the end is the same clean one.
struct Program {
  const char* title;
  // A function rather than a string, so the path under the build directory is built only when the
  // test body calls it.
  std::string (*path)();
};

struct QuitPath {
  const char* name;
  // Each quit path gets both the child and the window id but uses only one of them: the key paths
  // need the child to wait on, and closing needs the window.
  void (*act)(ravelin::testing::ChildProcess& child, const std::string& windowId);
};

// These overloads let gtest print a parameter by its title or name in failure messages instead of
// its raw bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.title; }
void PrintTo(const QuitPath& path, std::ostream* out) { *out << path.name; }

class QuitPaths : public ravelin::testing::ProgramTest,
                  public ::testing::WithParamInterface<std::tuple<Program, QuitPath>> {};

// Runs for every pair of program and quit path, two programs times three paths, so six cases.
TEST_P(QuitPaths, EndTheProgramCleanly) {
  const auto& [program, quit] = GetParam();
  auto child = Launch(program.path(), program.title);
  // windowId_ was filled in by Launch, which also gave that window the focus.
  quit.act(*child, windowId_);
  ExpectCleanEnd(*child);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, QuitPaths,
    ::testing::Combine(
        ::testing::Values(Program{"clear_window", Example},
                          Program{"cratefaller", [] { return ravelin::testing::BuildDirectory() + "/app/cratefaller"; }}),
        ::testing::Values(QuitPath{"Escape", [](ravelin::testing::ChildProcess& child, const std::string&) {
                            ravelin::testing::HoldKeysUntilEnd(child, "Escape");
                          }},
                          QuitPath{"AltF4", [](ravelin::testing::ChildProcess& child, const std::string&) {
                            ravelin::testing::HoldKeysUntilEnd(child, "alt+F4");
                          }},
                          QuitPath{"Close", [](ravelin::testing::ChildProcess&, const std::string& id) {
                            ravelin::testing::CloseWindow(id);
                          }})),
    [](const ::testing::TestParamInfo<std::tuple<Program, QuitPath>>& info) {
      // Joins the two names into each case's name, for example "cratefaller_AltF4".
      return std::string(std::get<0>(info.param).title) + "_" + std::get<1>(info.param).name;
    });

TEST_F(Lifecycle, EscapeCanBeTurnedOffButAltF4StillEnds) {
  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--no-escape"});
  {
    // Escape stays down for this block only; with --no-escape the probe must keep drawing through
    // it.
    ravelin::testing::KeysDown escape("Escape");
    std::size_t frames = FramesShown();
    // Each frame adds one line to the output, so more than ten new lines proves frames went on
    // while the key was held.
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() > frames + 10; }, 10s))
        << "frames stopped while Escape was held\n" << Diagnosis();
    EXPECT_TRUE(child->Running());
  }
  ravelin::testing::HoldKeysUntilEnd(*child, "alt+F4");
  ExpectCleanEnd(*child);
}

// With --quit-ends the quit callback itself asks to end again; the log must still show exactly one
// call.
TEST_F(Lifecycle, QuitCallbackRunsOnceEvenWhenItEndsAgain) {
  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--quit-ends"});
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
  EXPECT_EQ(Count(Log(), "RVL_ON_QUIT called"), 1u);
}

TEST_F(Lifecycle, EndAndRunStartsTheOtherProgramAfterShutdown) {
  std::string marker = tempDir_ + "/started by the ending program";
  // Start, not Launch: the probe ends by itself, so there is no window to wait for.
  auto child = Start(LifecycleProbe(), {"--end-and-run", marker});
  ExpectCleanEnd(*child);
  EXPECT_EQ(Count(Log(), "RVL_ON_QUIT called"), 1u);
  // The marker file is made by the program started after shutdown, which may finish after the
  // probe has gone, hence the wait.
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return access(marker.c_str(), F_OK) == 0; }, 10s));
}

TEST_F(Lifecycle, EachRunStartsAFreshLogFromItsOwnFolder) {
  // Both runs share tempDir_; Launch tells the second run's start-up apart because the first run's
  // log ends with "Shut down RVL".
  for (int run = 0; run < 2; ++run) {
    auto child = Launch(LifecycleProbe(), "lifecycle_probe");
    ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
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
  // 15 is the length of "timer at start ", so the rest is the number in milliseconds.
  double startMs = std::stod(timer->substr(15));
  EXPECT_GE(startMs, 0.0);
  EXPECT_LT(startMs, 500.0);
}

TEST_F(Lifecycle, LosingTheFocusPausesUntilItComesBack) {
  auto child = Launch(LifecycleProbe(), "lifecycle_probe");
  // How long thirty frames take with the focus, on this machine under its present load.
  std::size_t frames = FramesShown();
  // Measured with the focus, so the pause check below waits long enough on a slow or busy machine.
  auto measureStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() >= frames + 30; }, 20s)) << Diagnosis();
  const auto thirtyFrames = std::chrono::steady_clock::now() - measureStart;
  {
    auto stealer = ravelin::testing::StealFocus();
    // The probe adds " <pause>" to its title once it has noticed the focus went away.
    ASSERT_TRUE(ravelin::testing::WaitUntil(
        [&] { return ravelin::testing::WindowTitle(windowId_) == "lifecycle_probe <pause>"; }, 10s));
    // One frame may still be on its way out when the pause begins.
    frames = FramesShown();
    // Unpaused, about thirty frames would appear in this time; at most one is allowed.
    std::this_thread::sleep_for(thirtyFrames);
    EXPECT_LE(FramesShown(), frames + 1) << "frames went on while paused";
  }
  ravelin::testing::FocusWindow(windowId_);
  EXPECT_TRUE(ravelin::testing::WaitUntil(
      [&] { return ravelin::testing::WindowTitle(windowId_) == "lifecycle_probe"; }, 10s));
  frames = FramesShown();
  // Ten more frames after the title is restored show the pause really ended.
  EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return FramesShown() > frames + 10; }, 10s));
  ravelin::testing::HoldKeysUntilEnd(*child, "Escape");
  ExpectCleanEnd(*child);
}

}  // namespace
