// Idle probe: the smallest 2D Ravelin program at 60 frames per second, a
// window cleared every frame and nothing else. After a second of settling it
// measures its own processor time over IDLE_BENCH_SECONDS (default 4) of
// frames, prints it, and ends.
#include <cstdio>
#include <cstdlib>

#include "bench_util.h"
#include "ravelin.h"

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
  const double cpu0 = bench::CpuSeconds(), wall0 = bench::NowSeconds();
  const int frames = static_cast<int>(seconds * 60.0);
  for (int i = 0; i < frames; ++i) FRAME_SHOW();
  std::printf("idle cpu %.6f wall %.6f\n", bench::CpuSeconds() - cpu0, bench::NowSeconds() - wall0);
  std::fflush(stdout);
  APP_END();
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
