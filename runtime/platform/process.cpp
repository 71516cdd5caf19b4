#include <fcntl.h>        // Required for: O_CLOEXEC
#include <poll.h>         // Required for: poll()
#include <signal.h>       // Required for: kill()
#include <spawn.h>        // Required for: posix_spawnp(), file actions
#include <sys/syscall.h>  // Required for: SYS_pidfd_open
#include <sys/wait.h>     // Required for: waitpid()
#include <unistd.h>       // Required for: getpid(), pipe(), read(), close(), syscall()

#include <cerrno>
#include <thread>

#include "platform/end_requests.h"
#include "platform/process.h"

extern char** environ;

namespace ravelin::platform {

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  std::size_t backslashes = 0;
  for (char c : commandLine) {
    if (c == '\\') {
      ++backslashes;
      inWord = true;
      continue;
    }
    if (c == '"') {
      word.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        word += '"';
      } else {
        quoted = !quoted;
      }
      backslashes = 0;
      inWord = true;
      continue;
    }
    word.append(backslashes, '\\');
    backslashes = 0;
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  word.append(backslashes, '\\');
  if (inWord) words.push_back(word);
  return words;
}

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) line += ' ';
    std::string arg = argv[i] != nullptr ? argv[i] : "";
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
      line += arg;  // backslashes not before a quote stand for themselves
      continue;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, '\\');  // before the closing quote
    line += '"';
  }
  return line;
}

namespace {
// Starts argv[0] (searched on PATH) with the given arguments; with
// outputFd >= 0 the child's standard output goes there. Returns the child's
// id, or -1 when it could not be started.
pid_t Spawn(std::vector<std::string> words, int outputFd = -1) {
  if (words.empty() || words[0].empty()) return -1;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  pid_t child = -1;
  // glibc reports a program that cannot be executed as the spawn's own error.
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : -1;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for the child to end: its exit code, or 128 + the signal that ended it.
int WaitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitCodeOf(status);
}

constexpr int kWaitSliceMs = 100;  // how long an ending signal may go unseen
constexpr int kNapMs = 10;         // without a process descriptor, how often to look

// Waits for the child in slices and stops when an ending signal arrives: true
// with its exit code once it ended, false when the end came first.
bool WaitForExitOrEnd(pid_t child, int& exitCode) {
  // Readable the moment the child ends, so a slice is cut short by the child's
  // end as well as by a signal (poll is never restarted after one).
  const int processFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  bool ended = false;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) {
      exitCode = done == child ? ExitCodeOf(status) : -1;
      ended = true;
      break;
    }
    if (EndSignalReceived() != 0) break;
    if (processFd >= 0) {
      pollfd watched{processFd, POLLIN, 0};
      poll(&watched, 1, kWaitSliceMs);
    } else {
      poll(nullptr, 0, kNapMs);
    }
  }
  if (processFd >= 0) close(processFd);
  return ended;
}
}  // namespace

bool StartProcess(const std::string& commandLine) { return Spawn(SplitCommandLine(commandLine)) > 0; }

RunOutcome RunProcess(const std::string& commandLine, bool wait, int& exitCode) {
  exitCode = 0;
  pid_t child = Spawn(SplitCommandLine(commandLine));
  if (child <= 0) return RunOutcome::kNotStarted;
  if (wait) {
    // The child is a program of its own: an end of ours leaves it running.
    if (!WaitForExitOrEnd(child, exitCode)) return RunOutcome::kEndRequested;
  } else {
    // Nobody asks for this child's exit; a thread of its own collects it the
    // moment it ends. Ignoring SIGCHLD instead would break every waiting run.
    std::thread([child] { WaitForExit(child); }).detach();
  }
  return RunOutcome::kStarted;
}

bool RunProcessForOutput(const std::vector<std::string>& args, std::string& output) {
  output.clear();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t child = Spawn(args, fds[1]);
  close(fds[1]);
  if (child <= 0) {
    close(fds[0]);
    return false;
  }
  char buffer[4096];
  bool endRequested = false;
  for (;;) {
    // In slices, so an ending signal is seen while the helper still runs.
    if (EndSignalReceived() != 0) {
      endRequested = true;
      break;
    }
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, kWaitSliceMs) <= 0) continue;
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (endRequested) {
    // The helper works for this program alone: it goes with it.
    kill(child, SIGTERM);
    std::thread([child] { WaitForExit(child); }).detach();
    return false;
  }
  return WaitForExit(child) == 0;
}

int ProcessId() { return static_cast<int>(getpid()); }

}  // namespace ravelin::platform
