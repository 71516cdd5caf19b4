// Running a program under test as a child process with its own environment,
// working directory and captured output.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ravelin::testing {

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> args;              // program path first
    std::map<std::string, std::string> env;     // added to (or replacing) the test's environment
    std::vector<std::string> unsetEnv;          // taken out of it
    std::string workingDirectory;               // empty: the test's own
    std::string outputFile;                     // standard output and error go here when set
  };
  explicit ChildProcess(const Options& options);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool Signal(int number);  // false once the child has ended
  bool Running();
  // Waits for the end; false on timeout. exitCode is -1 when killed by a signal.
  bool Wait(std::chrono::milliseconds timeout, int& exitCode);

 private:
  int pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// A fresh empty directory under the system temporary folder.
std::string MakeTempDirectory(const std::string& tag);
std::string ReadFile(const std::string& path);
// Lines of a file with "\r\n" or "\n" ends removed.
std::vector<std::string> ReadLines(const std::string& path);
// Polls until `predicate` holds or the timeout passes.
template <typename Predicate>
bool WaitUntil(Predicate predicate, std::chrono::milliseconds timeout);

// The folder holding the test programs (the test binary's own folder).
std::string TestBinaryDirectory();
// The build tree root: TestBinaryDirectory()/.. (tests/ is one level down).
std::string BuildDirectory();

// Runs a command line through the shell, returning its standard output.
std::string RunCommand(const std::string& command, int* exitCode = nullptr);

}  // namespace ravelin::testing

#include <thread>

template <typename Predicate>
bool ravelin::testing::WaitUntil(Predicate predicate, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (predicate()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return predicate();
}
