// Idle probe: the smallest 2D Ravelin program at 60 frames per second, a
// window cleared every frame and nothing else. After a second of settling it
// measures its own processor time over IDLE_BENCH_SECONDS (default 4) of
// frames, prints it, and ends.
#include <sys/resource.h>  // Required for: getrusage()
#include <time.h>          // Required for: clock_gettime()

#include <cstdio>
#include <cstdlib>

#include "ravelin.h"

namespace {
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // every thread of the process
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
}  // namespace

void SETTINGS_APPLY(AppSettings& settings) {
  settings.appName = "ravelin_idle";
  settings.screenWidth = 640;
  settings.screenHeight = 480;
  settings.frameRate = 60;
}

void APP_MAIN() {
  const char* text = std::getenv("IDLE_BENCH_SECONDS");
  const double seconds = text != nullptr && std::atof(text) > 0 ? std::atof(text) : 4.0;
  for (int i = 0; i < 60; ++i) FRAME_SHOW();
  const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  const int frames = static_cast<int>(seconds * 60.0);
  for (int i = 0; i < frames; ++i) FRAME_SHOW();
  std::printf("idle cpu %.6f wall %.6f\n", CpuSeconds() - cpu0, WallSeconds() - wall0);
  std::fflush(stdout);
  APP_END();
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
