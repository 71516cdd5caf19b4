// Small helpers shared by the benchmarks: clocks, percentiles, peak memory,
// running a measurement in a child process, and printing result tables.
#pragma once

#include <sys/resource.h>  // Required for: getrusage()
#include <sys/wait.h>      // Required for: waitpid(), wait4()
#include <unistd.h>        // Required for: fork(), pipe(), execl(), _exit()

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace bench {

// Runs `program` in a new process with `env` added to the environment, takes
// everything it prints on standard output, and waits for it to end, with its
// resource use in `usage`. False when it could not be started or waited for.
inline bool RunAndRead(const char* program, const std::vector<std::pair<std::string, std::string>>& env,
                       std::string& out, rusage& usage) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  out.clear();
  char buffer[256];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  usage = rusage{};
  return pid > 0 && wait4(pid, &status, 0, &usage) == pid;
}

inline double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of this process (all its threads) in seconds: unlike the
// clock, it does not grow while other programs have the processor.
inline double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// p in 0 … 1; 0 for no values.
inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Peak resident set size of this process so far, in MiB.
inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

// Minor page faults of this process so far: memory the kernel had to hand
// (back) to the process, as when the allocator keeps returning large blocks.
inline double MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// Runs measure() in a forked child and returns its result: each side of a
// comparison gets a fresh process, so its peak memory, SDL state and GL
// context are its own. False when the child failed or died.
template <typename Result, typename Measure>
bool RunInChild(Measure measure, Result& result) {
  static_assert(std::is_trivially_copyable_v<Result>);
  std::fflush(nullptr);  // or buffered output would be printed twice
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    Result r{};
    const bool ok = measure(r);
    if (ok) (void)!write(fds[1], &r, sizeof r);
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);  // skips the parent's atexit handlers
  }
  close(fds[1]);
  const ssize_t got = read(fds[0], &result, sizeof result);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got == static_cast<ssize_t>(sizeof result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::string Format(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A Markdown table with a title line, columns padded to line up.
class Table {
 public:
  Table(std::string title, std::vector<std::string> header)
      : title_(std::move(title)), rows_{std::move(header)} {}
  void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

  void Print() const {
    std::vector<std::size_t> width(rows_[0].size(), 3);
    for (const auto& row : rows_) {
      for (std::size_t i = 0; i < row.size() && i < width.size(); ++i) {
        width[i] = std::max(width[i], row[i].size());
      }
    }
    std::printf("\n%s\n\n", title_.c_str());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      PrintRow(rows_[r], width);
      if (r == 0) {
        std::vector<std::string> rule;
        for (std::size_t w : width) rule.push_back(std::string(w, '-'));
        PrintRow(rule, width);
      }
    }
    std::fflush(stdout);
  }

 private:
  static void PrintRow(const std::vector<std::string>& row, const std::vector<std::size_t>& width) {
    for (std::size_t i = 0; i < width.size(); ++i) {
      const std::string cell = i < row.size() ? row[i] : "";
      std::printf("| %-*s ", static_cast<int>(width[i]), cell.c_str());
    }
    std::printf("|\n");
  }

  std::string title_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace bench
