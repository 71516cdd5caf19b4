/*
 * Starts a program under test as a forked child, setting its signals, environment, working
 * directory and output in the child before exec, and tracks it by pid. Running polls waitpid
 * without blocking and, once the child has ended, latches reaped_ and keeps the status; Wait
 * repeats Running through WaitUntil and reads the exit code from that status. The destructor kills
 * and reaps a child not yet reaped. Free helpers read files, find the test binary's folder and run
 * shell commands.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ravelin::testing {

ChildProcess::ChildProcess(const Options& options) {
  pid_ = fork();
  // The parent returns here with the child's pid, or -1 if fork failed; only the child runs the
  // rest.
  if (pid_ != 0) return;
  // As from a terminal: whatever the test runner ignores, the program does not inherit.
  for (int number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) signal(number, SIG_DFL);
  for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
  for (const std::string& name : options.unsetEnv) unsetenv(name.c_str());
  // Exit code 126 marks an unusable working directory and 127 below a failed exec.
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  if (!options.outputFile.empty()) {
    int fd = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the file cannot be opened, the child keeps the test's own standard output and error.
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
  }
  std::vector<char*> argv;
  // The copy gives writable char pointers, as execv's argv needs; args[0] is the program path.
  std::vector<std::string> args = options.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // _exit skips atexit handlers and buffer flushes the forked copy shares with the test process.
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    // Waiting after SIGKILL reaps the child, so no zombie is left behind.
    waitpid(pid_, &status_, 0);
  }
}

bool ChildProcess::Signal(int number) { return pid_ > 0 && !reaped_ && kill(pid_, number) == 0; }

bool ChildProcess::Running() {
  if (pid_ <= 0 || reaped_) return false;
  // After a successful reap the pid may not be waited on again, so reaped_ stays true and status_
  // keeps the final status.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

bool ChildProcess::Wait(std::chrono::milliseconds timeout, int& exitCode) {
  if (!WaitUntil([this] { return !Running(); }, timeout)) return false;
  // A child ended by a signal has no exit status, so it reports -1.
  exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  return true;
}

std::string MakeTempDirectory(const std::string& tag) {
  std::string pattern = "/tmp/ravelin-" + tag + "-XXXXXX";
  // mkdtemp fills in the XXXXXX in place; failure gives an empty string.
  char* made = mkdtemp(pattern.data());
  return made != nullptr ? std::string(made) : std::string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string TestBinaryDirectory() {
  std::array<char, 4096> buffer{};
  // One byte is kept free; a failed readlink gives an empty path, and substr(0, npos) then returns
  // it empty.
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  std::string path(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.find_last_of('/'));
}

std::string BuildDirectory() { return TestBinaryDirectory() + "/.."; }

std::string RunCommand(const std::string& command, int* exitCode) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 512> chunk{};
  // Reads until end of output or an error, then pclose waits for the command.
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) output.append(chunk.data(), n);
  int status = pclose(pipe);
  if (exitCode != nullptr) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace ravelin::testing
