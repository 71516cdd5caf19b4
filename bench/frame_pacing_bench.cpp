// Frame pacing at 60 frames per second: how close frame starts land to their
// deadlines, and how much CPU the wait costs. Prints a table.
#include <sys/resource.h>  // Required for: getrusage()

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  ravelin::RuntimeState& rt = ravelin::Runtime();
  rt.settings.appName = "frame_pacing_bench";
  rt.settings.screenWidth = 320;
  rt.settings.screenHeight = 240;
  rt.settings.frameRate = 60;
  APP_STARTUP(1, rt.settings.appName);
  if (!rt.renderer || !rt.renderer->initialised) {
    std::fprintf(stderr, "no window: run under a display (xvfb-run)\n");
    return 1;
  }
  std::vector<double> lateness;
  double cpu0 = CpuSeconds();
  double wall0 = TIMER_RAW_MS();
  while (TIMER_RAW_MS() - wall0 < seconds * 1000.0) {
    double deadline = rt.renderer->nextFrameTime;
    FRAME_SHOW();
    lateness.push_back(TIMER_RAW_MS() - deadline);
  }
  double wall = (TIMER_RAW_MS() - wall0) / 1000.0;
  double cpu = CpuSeconds() - cpu0;
  std::printf("| measure (60 fps, %.1f s, %zu frames) | value |\n|---|---|\n", wall, lateness.size());
  std::printf("| frames per second | %.2f |\n", static_cast<double>(lateness.size()) / wall);
  std::printf("| median frame start after deadline (ms) | %.3f |\n", bench::Percentile(lateness, 0.5));
  std::printf("| 99th percentile after deadline (ms) | %.3f |\n", bench::Percentile(lateness, 0.99));
  std::printf("| CPU seconds per wall second | %.3f |\n", cpu / wall);
  APP_SHUTDOWN();
  return 0;
}
