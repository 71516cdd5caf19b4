// Idle peer: the least an SDL2 program does to keep a 640 x 480 OpenGL window
// cleared at 60 frames per second: clear, swap, drain the events, sleep to
// the next deadline with clock_nanosleep. Measures itself like ravelin_idle.
#include <GL/gl.h>
#include <SDL.h>
#include <time.h>  // Required for: clock_gettime(), clock_nanosleep()

#include <cstdio>
#include <cstdlib>

#include "bench_util.h"

namespace {
long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

constexpr long long kIntervalNs = 1000000000LL / 60;

// One frame: clear, show, take the events, sleep to the deadline (missed
// slots are skipped).
void Frame(SDL_Window* window, long long& deadline) {
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
  const timespec until{static_cast<time_t>(deadline / 1000000000LL), static_cast<long>(deadline % 1000000000LL)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  const long long now = MonotonicNs();
  while (deadline <= now) deadline += kIntervalNs;
}
}  // namespace

int main(int, char**) {
  const char* text = std::getenv("IDLE_BENCH_SECONDS");
  const double seconds = text != nullptr && std::atof(text) > 0 ? std::atof(text) : 4.0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("sdl_idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_OPENGL);
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  long long deadline = MonotonicNs() + kIntervalNs;
  for (int i = 0; i < 60; ++i) Frame(window, deadline);
  const double cpu0 = bench::CpuSeconds();
  const long long wall0 = MonotonicNs();
  const int frames = static_cast<int>(seconds * 60.0);
  for (int i = 0; i < frames; ++i) Frame(window, deadline);
  std::printf("idle cpu %.6f wall %.6f\n", bench::CpuSeconds() - cpu0, static_cast<double>(MonotonicNs() - wall0) / 1e9);
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
