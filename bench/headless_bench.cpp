// cratefaller headless against cratefaller in a window under the X server,
// both on the fixed step (no frame waits for its slot), so the difference is
// the cost of showing: the window's picture travels to the X server, the
// headless one stays in its off-screen surface. Each run is the real program,
// ended by a replay script at a given frame; a short run (1 frame) taken off
// a long one leaves start-up out; 3000 frames see all 20 crates come. The
// sides take turns over interleaved rounds; the table gives medians, the
// spread and the ratio.
//   headless_bench [frames] [rounds]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

// Runs cratefaller to the script's end; the wall time in seconds, or a negative on failure.
double RunCratefaller(bool headless, const std::string& script, const std::string& folder) {
  const double start = bench::NowSeconds();
  const pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    setenv("RAVELIN_FIXED_STEP", "1", 1);
    setenv("RAVELIN_REPLAY", script.c_str(), 1);
    setenv("RAVELIN_NO_DIALOGS", "1", 1);
    setenv("TMPDIR", folder.c_str(), 1);
    if (headless) {
      setenv("RAVELIN_HEADLESS", "1", 1);
      unsetenv("DISPLAY");
    }
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execl(RAVELIN_CRATEFALLER, RAVELIN_CRATEFALLER, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return bench::NowSeconds() - start;
}

std::string WriteScript(const std::string& folder, int endFrame) {
  const std::string path = folder + "/end-" + std::to_string(endFrame) + ".replay";
  std::ofstream(path) << "ravelin-replay 1\n" << endFrame << " end\n";
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "the windowed side needs a display: run under xvfb-run\n");
    return 1;
  }
  char folderTemplate[] = "/tmp/headless_bench.XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 1;
  const std::string folder = folderTemplate;
  const std::string shortRun = WriteScript(folder, 1);
  const std::string longRun = WriteScript(folder, frames + 1);

  struct Side {
    const char* name;
    bool headless;
    std::vector<double> fps;
  };
  std::vector<Side> sides = {{"cratefaller headless (RAVELIN_HEADLESS=1)", true, {}},
                             {"cratefaller windowed under Xvfb", false, {}}};
  for (int round = 0; round < rounds; ++round) {
    for (Side& side : sides) {
      const double start = RunCratefaller(side.headless, shortRun, folder);
      const double whole = RunCratefaller(side.headless, longRun, folder);
      if (start < 0 || whole < 0) {
        std::fprintf(stderr, "%s did not run to its end\n", side.name);
        return 1;
      }
      side.fps.push_back(frames / std::max(1e-6, whole - start));
    }
  }
  const double headlessFps = bench::Percentile(sides[0].fps, 0.5);
  bench::Table table(bench::Format("cratefaller on the fixed step, 1024 x 768, %.0f frames a run ", frames) +
                         "(start-up taken off), " +
                         bench::Format("%.0f interleaved rounds", rounds),
                     {"program", "frames per second, median", "spread (min - max)", "headless / this"});
  for (const Side& side : sides) {
    const double median = bench::Percentile(side.fps, 0.5);
    table.Row({side.name, bench::Format("%.0f", median),
               bench::Format("%.0f", bench::Percentile(side.fps, 0.0)) + " - " +
                   bench::Format("%.0f", bench::Percentile(side.fps, 1.0)),
               bench::Format("%.2f", headlessFps / std::max(1e-6, median))});
  }
  table.Print();
  std::filesystem::remove_all(folder);
  return 0;
}
