// An idle program's cost: the smallest 2D Ravelin program at 60 frames per
// second against a minimal SDL2 window with a GL context doing the same (clear,
// swap, sleep to the deadline). Each run is a fresh process that measures its
// own processor time over a few seconds after settling; its peak resident
// memory comes from wait4(). The two alternate; medians, spread and the
// differences are printed.
//   idle_bench [runs] [seconds] [ravelin program] [peer program]
// (the last two compare other builds, e.g. an earlier ravelin_idle against this one)
#include <sys/resource.h>  // Required for: rusage

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

struct Run {
  double cpuPoints = -1.0;  // CPU % of one core while idle
  double peakRssMiB = 0.0;
};

Run RunIdle(const char* program, double seconds) {
  Run run;
  std::string out;
  rusage usage{};
  if (!bench::RunAndRead(program, {{"IDLE_BENCH_SECONDS", std::to_string(seconds)}, {"RAVELIN_NO_DIALOGS", "1"}},
                         out, usage)) {
    return run;
  }
  double cpu = 0.0, wall = 0.0;
  const std::size_t at = out.find("idle cpu ");
  if (at == std::string::npos || std::sscanf(out.c_str() + at, "idle cpu %lf wall %lf", &cpu, &wall) != 2 ||
      wall <= 0.0) {
    return run;
  }
  run.cpuPoints = cpu / wall * 100.0;
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
  return run;
}

std::string Spread(const std::vector<double>& values, const char* format) {
  return bench::Format(format, bench::Percentile(values, 0.5)) + " (" + bench::Format(format, bench::Percentile(values, 0.0)) +
         "–" + bench::Format(format, bench::Percentile(values, 1.0)) + ")";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const double seconds = argc > 2 && std::atof(argv[2]) > 0 ? std::atof(argv[2]) : 4.0;
  const char* ravelinProgram = argc > 3 ? argv[3] : RAVELIN_IDLE;
  const char* peerProgram = argc > 4 ? argv[4] : SDL_IDLE;
  std::vector<double> ravelinCpu, ravelinRss, sdlCpu, sdlRss;
  for (int i = 0; i < runs; ++i) {  // interleaved, so both see the same machine
    const Run a = RunIdle(ravelinProgram, seconds);
    const Run b = RunIdle(peerProgram, seconds);
    if (a.cpuPoints < 0 || b.cpuPoints < 0) {
      std::fprintf(stderr, "an idle probe failed: run under a display (xvfb-run)\n");
      return 1;
    }
    ravelinCpu.push_back(a.cpuPoints);
    ravelinRss.push_back(a.peakRssMiB);
    sdlCpu.push_back(b.cpuPoints);
    sdlRss.push_back(b.peakRssMiB);
  }
  bench::Table table("Idle 2D program at 60 fps, " + std::to_string(runs) + " runs of " + bench::Format("%.0f", seconds) +
                         " s each, interleaved",
                     {"program", "CPU % of a core, median (min–max)", "peak RSS MiB, median (min–max)"});
  table.Row({argc > 3 ? ravelinProgram : "Ravelin, window cleared each frame", Spread(ravelinCpu, "%.2f"), Spread(ravelinRss, "%.1f")});
  table.Row({argc > 4 ? peerProgram : "SDL2 window + GL context", Spread(sdlCpu, "%.2f"), Spread(sdlRss, "%.1f")});
  // The goals are against the minimal SDL2 window; two builds compare without them.
  const bool againstPeer = argc <= 4;
  table.Row({"difference",
             bench::Format(againstPeer ? "%+.2f points (goal ≤ +0.2)" : "%+.2f points",
                           bench::Percentile(ravelinCpu, 0.5) - bench::Percentile(sdlCpu, 0.5)),
             bench::Format(againstPeer ? "%+.1f MiB (goal ≤ +3)" : "%+.1f MiB",
                           bench::Percentile(ravelinRss, 0.5) - bench::Percentile(sdlRss, 0.5))});
  table.Print();
  return 0;
}
