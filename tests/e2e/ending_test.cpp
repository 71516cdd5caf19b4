// Ends that skip the program's own APP_END: signals, a display that goes
// away, a fatal runtime error and an exit() of the program's own. Each must
// end through the one ordered stop with the program's files written back.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/sockets.h"
#include "program_session.h"

namespace {

using namespace std::chrono_literals;
using ravelin::testing::ChildProcess;
using ravelin::testing::LifecycleProbe;

class Ending : public ravelin::testing::ProgramTest {
 protected:
  // The probe changed a settings file and a line file at start; the end wrote both back.
  void ExpectFilesWrittenBack() {
    EXPECT_NE(ravelin::testing::ReadFile(tempDir_ + "/probe.ini").find("state=written back"), std::string::npos)
        << Diagnosis();
    EXPECT_EQ(ravelin::testing::ReadFile(tempDir_ + "/probe.txt").rfind("written back", 0), 0u) << Diagnosis();
  }
  // Nothing unpacked or half-written is left in the program's temporary folder.
  void ExpectTemporaryFolderClean(const std::string& alsoThere = "") {
    for (const auto& entry : std::filesystem::directory_iterator(tempDir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "ErrorLog.txt" || name == "output.txt" || name == "probe.ini" || name == "probe.txt" ||
                  (!alsoThere.empty() && name == alsoThere))
          << "left behind: " << name;
    }
  }
  // Waits until the probe's main routine has shown `count` frames.
  void WaitForFrames(std::size_t count) {
    ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return ProbeFrames() >= count; }, ravelin::testing::kStartTimeout))
        << Diagnosis();
  }
  std::size_t ProbeFrames() const {
    const std::string out = Output();
    std::size_t frames = 0;
    for (std::size_t at = out.find("frame "); at != std::string::npos; at = out.find("frame ", at + 1)) ++frames;
    return frames;
  }
};

class EndingSignal : public Ending, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, EndsCleanlyWithFilesWrittenBack) {
  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--files", tempDir_});
  WaitForFrames(3);
  ASSERT_TRUE(child->Signal(GetParam()));
  ExpectCleanEnd(*child);
  ExpectFilesWrittenBack();
  ExpectTemporaryFolderClean();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "TERM" : info.param == SIGHUP ? "HUP" : "INT");
                         });

struct InsideEnd {
  const char* name;
  const char* option;
  int exitCode;
};

class EndingFromInside : public Ending, public ::testing::WithParamInterface<InsideEnd> {};

TEST_P(EndingFromInside, StopsInOrderWithFilesWrittenBack) {
  auto child = Start(LifecycleProbe(), {"--files", tempDir_, GetParam().option, "3"});
  int code = -1;
  ASSERT_TRUE(child->Wait(ravelin::testing::kEndTimeout, code)) << "the program did not end\n" << Diagnosis();
  EXPECT_EQ(code, GetParam().exitCode);
  EXPECT_EQ(ProbeFrames(), 4u) << Diagnosis();
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Shut down RVL") << Diagnosis();
  EXPECT_EQ(ravelin::testing::Count(log, "Shut down RVL"), 1u) << Diagnosis();
  ExpectFilesWrittenBack();
  ExpectTemporaryFolderClean();
}

INSTANTIATE_TEST_SUITE_P(Ends, EndingFromInside,
                         ::testing::Values(InsideEnd{"FatalError", "--fail-after", 0},
                                           InsideEnd{"ExitOfItsOwn", "--exit-after", 3}),
                         [](const ::testing::TestParamInfo<InsideEnd>& info) { return std::string(info.param.name); });

TEST_F(Ending, EndSignalDuringAFetchFromASilentServerEndsInOrder) {
  // A silent server: the connection is made in its backlog, and nothing ever answers.
  namespace platform = ravelin::platform;
  const platform::SocketHandle listener = platform::OpenStreamSocket();
  std::uint16_t port = 0;
  ASSERT_TRUE(platform::BindSocket(listener, 0x7F000001, 0) && platform::ListenSocket(listener, 4) &&
              platform::LocalPort(listener, port));
  const std::string target = tempDir_ + "/fetched.out";
  { std::ofstream(target) << "old contents"; }

  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--files", tempDir_, "--fetch", std::to_string(port), target});
  ASSERT_EQ(platform::WaitReadable(listener, 30000).result, platform::SocketResult::Done)
      << "the fetch never connected\n" << Diagnosis();
  std::this_thread::sleep_for(300ms);  // into the wait for an answer
  ASSERT_TRUE(child->Signal(SIGTERM));
  int code = -1;
  // Far sooner than the fetch's 30 s without progress would end it.
  ASSERT_TRUE(child->Wait(5s, code)) << "still running 5 s after SIGTERM\n" << Diagnosis();
  EXPECT_EQ(code, 0);
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Shut down RVL") << Diagnosis();
  EXPECT_EQ(ravelin::testing::Count(log, "Shut down RVL"), 1u) << Diagnosis();
  EXPECT_EQ(ravelin::testing::Count(log, "fetched 0") + ravelin::testing::Count(log, "fetched 1"), 0u)
      << "the fetch ended the program, not the probe after it\n" << Diagnosis();
  EXPECT_EQ(ravelin::testing::ReadFile(target), "old contents");
  ExpectFilesWrittenBack();
  ExpectTemporaryFolderClean("fetched.out");
  platform::CloseSocket(listener);
}

// A command that blocks, with an ending signal sent while it does: the wait
// watches for the end, so the program stops in order within a moment.
struct BlockingCommand {
  const char* name;
  const char* option;
};

class EndingWhileBlocked : public Ending, public ::testing::WithParamInterface<BlockingCommand> {};

TEST_P(EndingWhileBlocked, EndsPromptlyWithFilesWrittenBack) {
  const std::string option = GetParam().option;
  const std::string pidFile = tempDir_ + "/sleeper.pid";
  std::string argument;
  if (option == "--run-blocking") {
    // The started program names itself, so the test can see it outlive ours.
    argument = "/bin/sh -c \"echo $$ > " + pidFile + "; exec sleep 60\"";
  } else {
    argument = tempDir_ + "/module.so";  // a FIFO: a loader reading it would wait forever
    ASSERT_EQ(mkfifo(argument.c_str(), 0600), 0);
  }
  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--files", tempDir_, option, argument});
  pid_t sleeper = 0;
  // The started program is the test's to end, whatever the outcome.
  const std::unique_ptr<pid_t, void (*)(pid_t*)> endSleeper(&sleeper, [](pid_t* pid) {
    if (*pid > 0) kill(*pid, SIGKILL);
  });
  if (option == "--run-blocking") {
    ASSERT_TRUE(ravelin::testing::WaitUntil(
        [&] { return (sleeper = std::atoi(ravelin::testing::ReadFile(pidFile).c_str())) > 0; },
        ravelin::testing::kStartTimeout))
        << "the command never started\n" << Diagnosis();
  } else {
    // Refused at once, so the program goes on showing frames.
    ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return HasLogLine("DECLARE returned not found"); },
                                            ravelin::testing::kStartTimeout))
        << Diagnosis();
    WaitForFrames(6);
  }

  ASSERT_TRUE(child->Signal(SIGTERM));
  int code = -1;
  ASSERT_TRUE(child->Wait(5s, code)) << "still running 5 s after SIGTERM\n" << Diagnosis();
  ExpectCleanEnd(*child);
  ExpectFilesWrittenBack();
  if (sleeper > 0) {
    EXPECT_EQ(ravelin::testing::Count(Log(), "PROCESS_RUN returned 1"), 0u) << "the wait was not cut short";
    EXPECT_EQ(kill(sleeper, 0), 0) << "the started program was ended with ours";
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, EndingWhileBlocked,
                         ::testing::Values(BlockingCommand{"ProcessRunWaiting", "--run-blocking"},
                                           BlockingCommand{"DeclareOfAFifo", "--declare"}),
                         [](const ::testing::TestParamInfo<BlockingCommand>& info) {
                           return std::string(info.param.name);
                         });

// The log's name taken over while the program runs: a FIFO nobody reads would
// hold the shutdown's log line forever, a link would carry it elsewhere. The
// program ends all the same, and writes nowhere but a file of its own.
class EndingWithPlantedLog : public Ending, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndingWithPlantedLog, EndsInOrderWritingNothingThroughIt) {
  auto child = Launch(LifecycleProbe(), "lifecycle_probe", {"--files", tempDir_});
  WaitForFrames(3);
  const std::string log = tempDir_ + "/ErrorLog.txt", victim = tempDir_ + "/victim.txt";
  std::ofstream(victim) << "keep";
  ASSERT_EQ(unlink(log.c_str()), 0);
  if (std::string(GetParam()) == "FIFO") {
    ASSERT_EQ(mkfifo(log.c_str(), 0666), 0);
  } else {
    ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0);
  }
  ASSERT_TRUE(child->Signal(SIGTERM));
  int code = -1;
  // No Diagnosis(): reading the planted FIFO would wait as the program must not.
  ASSERT_TRUE(child->Wait(5s, code)) << "still running 5 s after SIGTERM\n" << Output();
  ASSERT_EQ(unlink(log.c_str()), 0);  // now a failure's diagnosis can read the folder
  EXPECT_EQ(code, 0);
  ExpectFilesWrittenBack();
  EXPECT_EQ(ravelin::testing::ReadFile(victim), "keep");
}

INSTANTIATE_TEST_SUITE_P(Planted, EndingWithPlantedLog, ::testing::Values("FIFO", "Link"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// An X server of the test's own, so it can be ended under the program. It
// picks a free display itself and names it on its output once it listens.
class PrivateDisplay {
 public:
  PrivateDisplay() : folder_(ravelin::testing::MakeTempDirectory("xvfb")), output_(folder_ + "/output.txt") {
    ChildProcess::Options options;
    options.args = {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    options.outputFile = output_;
    server_ = std::make_unique<ChildProcess>(options);
    ready_ = ravelin::testing::WaitUntil([&] { return Number() >= 0; }, 10s);
  }
  ~PrivateDisplay() {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }
  bool ready() const { return ready_; }
  std::string name() const { return ":" + std::to_string(Number()); }
  void End() { server_.reset(); }  // killed outright, as a crashing server goes

 private:
  // The display's number is the line of digits alone: the server's complaints
  // about displays already taken (on standard error, in the same file) come first.
  int Number() const {
    std::istringstream lines(ravelin::testing::ReadFile(output_));
    std::string line;
    while (std::getline(lines, line)) {
      if (lines.eof()) break;  // the number is complete once its line is
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return std::atoi(line.c_str());
    }
    return -1;
  }
  std::string folder_;
  std::string output_;
  bool ready_ = false;
  std::unique_ptr<ChildProcess> server_;
};

TEST_F(Ending, ALostDisplayEndsPromptlyWithFilesWrittenBack) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ready()) << "no private X server";
  ChildProcess::Options options;
  options.args = {LifecycleProbe(), "--files", tempDir_};
  options.env = {{"TMPDIR", tempDir_}, {"RAVELIN_NO_DIALOGS", "1"}, {"DISPLAY", display.name()}};
  options.workingDirectory = tempDir_;
  options.outputFile = tempDir_ + "/output.txt";
  ChildProcess child(options);
  WaitForFrames(3);

  display.End();
  const auto lost = std::chrono::steady_clock::now();
  int code = 0;
  ASSERT_TRUE(child.Wait(5s, code)) << "still running 5 s after its display went\n" << Diagnosis();
  EXPECT_LT(std::chrono::steady_clock::now() - lost, 2s) << "the end was not prompt";
  EXPECT_NE(code, 0) << "a lost display is a failure, not a normal end";
  EXPECT_GE(ravelin::testing::Count(Log(), "Display lost"), 1u) << Diagnosis();
  EXPECT_EQ(Log().back(), "Shut down RVL");
  ExpectFilesWrittenBack();
  ExpectTemporaryFolderClean();
}

}  // namespace
