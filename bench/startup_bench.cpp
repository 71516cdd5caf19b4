// Start-up to the first presented frame: a Ravelin program with cratefaller's
// settings against a minimal SDL2 window with a GL context. Each run is a
// fresh process, timed from just before it is started to the clock it prints
// at its first frame; the two alternate. Prints medians, spread and the ratio.
#include <time.h>  // Required for: clock_gettime()

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from start to the program's first frame; negative on failure.
double TimeToFirstFrame(const char* program) {
  const long long start = MonotonicNs();
  std::string out;
  rusage usage{};
  if (!bench::RunAndRead(program, {}, out, usage)) return -1.0;
  const std::size_t at = out.find("first frame ");
  if (at == std::string::npos) return -1.0;
  return static_cast<double>(std::atoll(out.c_str() + at + 12) - start) / 1e6;
}

void PrintRow(const char* name, const std::vector<double>& ms) {
  std::printf("| %s | %.1f | %.1f–%.1f |\n", name, bench::Percentile(ms, 0.5), bench::Percentile(ms, 0.0),
              bench::Percentile(ms, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  std::vector<double> ravelin, sdl;
  for (int i = 0; i < runs; ++i) {
    const double a = TimeToFirstFrame(RAVELIN_FIRST_FRAME);
    const double b = TimeToFirstFrame(SDL_FIRST_FRAME);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "a start-up probe failed: run under a display (xvfb-run)\n");
      return 1;
    }
    ravelin.push_back(a);
    sdl.push_back(b);
  }
  std::printf("| start-up to first frame, %d runs each | median ms | min–max ms |\n|---|---|---|\n", runs);
  PrintRow("Ravelin, cratefaller's settings", ravelin);
  PrintRow("SDL2 window + GL context", sdl);
  std::printf("| ratio | %.2f× (goal ≤ 1.1×) | |\n", bench::Percentile(ravelin, 0.5) / bench::Percentile(sdl, 0.5));
  return 0;
}
