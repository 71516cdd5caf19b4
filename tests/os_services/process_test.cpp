// Running other programs: a helper built with the tests reports the
// arguments it received and exits with the code it is told.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "ravelin.h"
#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ravelin::testing::MakeTempDirectory("process");
    out_ = dir_ + "/args";
  }
  // The helper's command line up to its exit code, quoted as a path with blanks would need.
  std::string Helper(const std::string& exitCode) const {
    return "\"" + std::string(RAVELIN_PROCESS_HELPER) + "\" \"" + out_ + "\" " + exitCode;
  }
  std::vector<std::string> ArgumentsReceived() const {
    std::string bytes = ravelin::testing::ReadFile(out_);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
      args.push_back(bytes.substr(start, end - start));
    }
    return args;
  }

  std::string dir_;
  std::string out_;
};

// Children of this process that have ended and not been reaped.
int ZombieChildren() {
  int zombies = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::size_t close = line.rfind(')');  // the command name may hold blanks
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid() && state == 'Z') {
      ++zombies;
    }
  }
  if (proc != nullptr) closedir(proc);
  return zombies;
}

TEST_F(ProcessTest, WaitingGivesTheExitCode) {
  struct Case {
    const char* exit;
    double code;
  };
  const Case cases[] = {{"0", 0}, {"7", 7}, {"255", 255}, {"kill", 128 + 9}};
  for (const Case& c : cases) {
    RtNumber code = -1;
    EXPECT_EQ(PROCESS_RUN(Helper(c.exit).c_str(), 1, 1, code), 1) << c.exit;
    EXPECT_EQ(code, c.code) << c.exit;
  }
}

TEST_F(ProcessTest, ArgumentsArriveAsTheQuotingRulesSay) {
  struct Case {
    const char* arguments;  // after the helper's own two
    std::vector<std::string> received;
  };
  const Case cases[] = {
      {"plain \"two words\"", {"plain", "two words"}},
      {"say\\\"hi\\\"", {"say\"hi\""}},
      {"\"a \\\"quoted\\\" word\"", {"a \"quoted\" word"}},
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},         // backslashes not before a quote stay
      {"\"ends in backslash\\\\\"", {"ends in backslash\\"}},
      {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},                      // 2n backslashes before a quote: n, and it groups
      {"\"\" x", {"", "x"}},
      {"\tmany   \t blanks  ", {"many", "blanks"}},
      {"$HOME ; echo `id` > /dev/null | *", {"$HOME", ";", "echo", "`id`", ">", "/dev/null", "|", "*"}},  // no shell
      {"\"gr\xc3\xbc\xc3\x9f" "e und \xe2\x82\xac\"", {"gr\xc3\xbc\xc3\x9f" "e und \xe2\x82\xac"}},
  };
  for (const Case& c : cases) {
    std::remove(out_.c_str());
    RtNumber code = -1;
    ASSERT_EQ(PROCESS_RUN((Helper("0") + " " + c.arguments).c_str(), 1, 0, code), 1) << c.arguments;
    EXPECT_EQ(ArgumentsReceived(), c.received) << c.arguments;
  }
}

TEST_F(ProcessTest, AProgramThatCannotStartFailsCleanly) {
  const std::string notExecutable = dir_ + "/not_executable";
  std::ofstream(notExecutable) << "#!/bin/sh\nexit 3\n";
  chmod(notExecutable.c_str(), 0644);
  for (const std::string& line : {dir_ + "/missing_program x", std::string("ravelin_no_such_program_anywhere"),
                                  notExecutable, dir_, std::string(""), std::string("   "), std::string("\"\"")}) {
    for (RtInt wait : {0, 1}) {
      RtNumber code = 99;
      EXPECT_EQ(PROCESS_RUN(line.c_str(), wait, 1, code), 0) << line;
      EXPECT_EQ(code, 0) << line;
    }
  }
}

TEST_F(ProcessTest, NotWaitingReturnsAtOnceAndLeavesNoZombie) {
  RtNumber code = 99;
  ASSERT_EQ(PROCESS_RUN((Helper("5") + " ran").c_str(), 0, 1, code), 1);
  EXPECT_EQ(code, 0);  // not waited for: no exit code
  ASSERT_TRUE(ravelin::testing::WaitUntil([&] { return ArgumentsReceived() == std::vector<std::string>{"ran"}; }, 10s));
  // The child ends right after writing; once it has, nothing of it may stay.
  EXPECT_TRUE(ravelin::testing::WaitUntil([] { return ZombieChildren() == 0; }, 10s))
      << ZombieChildren() << " zombie children";
}

TEST(CommandLineQuoting, JoinedArgumentsSplitBackUnchanged) {
  std::vector<std::string> args = {"/opt/my game/prog", "say \"hi\"", "C:\\dir\\", "trailing\\", "", "\\\"", "a\tb"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  EXPECT_EQ(ravelin::platform::SplitCommandLine(ravelin::platform::JoinCommandLine(static_cast<int>(argv.size()), argv.data())),
            args);
}

}  // namespace
