// Start-up probe: a Ravelin program with cratefaller's settings that prints
// the monotonic clock as its main routine starts (start-up has presented its
// first frame by then) and ends.
#include <time.h>  // Required for: clock_gettime()

#include <cstdio>

#include "crate_scene.h"
#include "ravelin.h"

void SETTINGS_APPLY(AppSettings& settings) { cratefaller::ApplySettings(settings); }

void APP_MAIN() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("first frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  APP_END();
}

const FunctionNameEntry APP_FUNCTION_TABLE[] = {{nullptr, nullptr}};
