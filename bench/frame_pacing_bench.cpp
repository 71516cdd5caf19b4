// Frame pacing at 60 frames per second with 4 ms of work in every frame: the
// CPU share of a core and how late frames start, Ravelin's FRAME_SHOW against a
// plain loop that sleeps to each deadline with clock_nanosleep (the floor any
// paced loop can reach). Rounds of the two alternate in one process; medians
// and spread over the rounds are printed.
#include <sys/resource.h>  // Required for: getrusage()
#include <time.h>          // Required for: clock_gettime(), clock_nanosleep()

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr double kIntervalMs = 1000.0 / 60.0;
constexpr double kWorkMs = 4.0;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The frame's work: the CPU busy for 4 ms.
void Work() {
  const double end = MonotonicMs() + kWorkMs;
  while (MonotonicMs() < end) {
  }
}

struct Round {
  double cpuShare = 0.0;            // CPU seconds per wall second
  std::vector<double> latenessMs;  // frame start after its deadline
};

Round RavelinRound(double seconds) {
  ravelin::RuntimeState& rt = ravelin::Runtime();
  Round round;
  FRAME_SHOW();  // starts the round on a fresh deadline
  const double cpu0 = CpuSeconds();
  const double wall0 = MonotonicMs();
  while (MonotonicMs() - wall0 < seconds * 1000.0) {
    Work();
    const double deadline = rt.renderer->nextFrameTime;
    FRAME_SHOW();
    round.latenessMs.push_back(TIMER_RAW_MS() - deadline);
  }
  round.cpuShare = (CpuSeconds() - cpu0) / ((MonotonicMs() - wall0) / 1000.0);
  return round;
}

Round SleepRound(double seconds) {
  Round round;
  const double cpu0 = CpuSeconds();
  const double wall0 = MonotonicMs();
  double deadline = wall0 + kIntervalMs;
  while (MonotonicMs() - wall0 < seconds * 1000.0) {
    Work();
    timespec until{static_cast<time_t>(deadline / 1000.0),
                   static_cast<long>((deadline - static_cast<double>(static_cast<long long>(deadline / 1000.0)) * 1000.0) * 1e6)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    const double now = MonotonicMs();
    round.latenessMs.push_back(now - deadline);
    while (deadline <= now) deadline += kIntervalMs;  // missed slots are skipped, as FRAME_SHOW does
  }
  round.cpuShare = (CpuSeconds() - cpu0) / ((MonotonicMs() - wall0) / 1000.0);
  return round;
}

struct Summary {
  std::vector<double> shares;
  std::vector<double> lateness;
  void Add(const Round& r) {
    shares.push_back(r.cpuShare * 100.0);
    lateness.insert(lateness.end(), r.latenessMs.begin(), r.latenessMs.end());
  }
};

void PrintRow(const char* name, const Summary& s) {
  std::printf("| %s | %.1f (%.1f–%.1f) | %.0f | %.0f |\n", name, bench::Percentile(s.shares, 0.5),
              bench::Percentile(s.shares, 0.0), bench::Percentile(s.shares, 1.0),
              bench::Percentile(s.lateness, 0.5) * 1000.0, bench::Percentile(s.lateness, 0.99) * 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (!bench::StartProgram("frame_pacing_bench", 320, 240)) {
    std::fprintf(stderr, "no window: run under a display (xvfb-run)\n");
    return 1;
  }
  Summary ravelinSide, sleepSide;
  for (int i = 0; i < rounds; ++i) {  // interleaved, so both see the same machine
    ravelinSide.Add(RavelinRound(seconds));
    sleepSide.Add(SleepRound(seconds));
  }
  std::printf("| 60 fps, 4 ms work, %d rounds of %.0f s | CPU %% of a core, median (min–max) | median late (µs) | p99 late (µs) |\n",
              rounds, seconds);
  std::printf("|---|---|---|---|\n");
  PrintRow("Ravelin FRAME_SHOW", ravelinSide);
  PrintRow("clock_nanosleep loop", sleepSide);
  const double points = bench::Percentile(ravelinSide.shares, 0.5) - bench::Percentile(sleepSide.shares, 0.5);
  const double lateUs = bench::Percentile(ravelinSide.lateness, 0.5) * 1000.0;
  std::printf("| Ravelin − sleep | %+.1f points (goal ≤ +5) | %.0f (goal ≤ 100) | |\n", points, lateUs);
  APP_SHUTDOWN();
  return 0;
}
