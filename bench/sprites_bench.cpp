// Rotated crates per frame: the largest number Ravelin's SPRITE_DRAW_ROTATED
// draws at 60 frames per second, against SDL2's own renderer
// (SDL_RenderCopyEx on its OpenGL backend) in a window of the same size, and
// PNG loading into a sprite slot. Prints tables.
#include <SDL.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_png.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCrateWidth = 144, kCrateHeight = 46;
constexpr int kMaxCrates = 1 << 17;
constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kPictureSide = 2048;
constexpr double kPictureMiB = kPictureSide * kPictureSide * 4 / (1024.0 * 1024.0);
const std::string kCratePicture = RAVELIN_APP_DIR "/Media/logo.png";

// Where each crate stands and how fast it turns; the same for every renderer.
struct Crate {
  int x, y;
  double angle, spin;
};

std::vector<Crate> MakeCrates() {
  std::mt19937 random(7);
  std::vector<Crate> crates(kMaxCrates);
  for (Crate& c : crates) {
    c.x = static_cast<int>(random() % (kWidth - kCrateWidth));
    c.y = static_cast<int>(random() % (kHeight - kCrateHeight));
    c.angle = random() % 360;
    c.spin = static_cast<double>(random() % 11) - 5.0;
  }
  return crates;
}
const std::vector<Crate> kCrates = MakeCrates();

double AngleAt(const Crate& c, int frame) { return std::fmod(c.angle + c.spin * frame, 360.0); }

// Draws and shows frame number `frame` with n crates.
using DrawFrame = std::function<void(int n, int frame)>;

// Median frame time with n crates, over about half a second. The median, not
// a high percentile: on a shared machine other processes cause the outliers.
double FrameSeconds(const DrawFrame& draw, int n) {
  int frame = 0;
  for (; frame < 3; ++frame) draw(n, frame);  // warm-up
  std::vector<double> times;
  const double start = bench::NowSeconds();
  double last = start;
  while (times.size() < 10 || (times.size() < 60 && last - start < 0.5)) {
    draw(n, frame++);
    const double now = bench::NowSeconds();
    times.push_back(now - last);
    last = now;
  }
  return bench::Percentile(times, 0.5);
}

// The largest n whose median frame time fits 1/60 s: doubling, then halving
// the gap down to about 2 %.
int LargestCrateCount(const DrawFrame& draw) {
  // Other processes only ever slow a probe down, so a miss gets a second try.
  auto holds = [&](int n) {
    return FrameSeconds(draw, n) <= kFrameBudget || FrameSeconds(draw, n) <= kFrameBudget;
  };
  int lo = 0, hi = 64;
  while (hi <= kMaxCrates && holds(hi)) {
    lo = hi;
    hi *= 2;
  }
  if (hi > kMaxCrates) return lo;
  while (hi - lo > std::max(1, lo / 50)) {
    const int mid = (lo + hi) / 2;
    (holds(mid) ? lo : hi) = mid;
  }
  return lo;
}

struct DrawResult {
  int crates = 0;
  double fps = 0.0;  // frames per second of the median frame at that count, best of two
  double loadMiBPerSecond = 0.0;
};

void Measure(const DrawFrame& draw, DrawResult& r) {
  r.crates = LargestCrateCount(draw);
  if (r.crates > 0) r.fps = 1.0 / std::min(FrameSeconds(draw, r.crates), FrameSeconds(draw, r.crates));
}

bool MeasureRavelin(const std::string& picture, DrawResult& r) {
  ravelin::RuntimeState& rt = ravelin::Runtime();
  rt.settings.appName = "sprites_bench";
  rt.settings.screenWidth = kWidth;
  rt.settings.screenHeight = kHeight;
  APP_STARTUP(1, rt.settings.appName);
  if (!rt.renderer || !rt.renderer->initialised) return false;
  FRAME_RATE_SET(1e9);  // no pacing: frames come as fast as they are drawn
  ESCAPE_QUIT_SET(0);
  SPRITE_LOAD(kCratePicture.c_str(), 1);
  RtInt w = 0, h = 0;
  SPRITE_SIZE(1, w, h);
  if (w != kCrateWidth || h != kCrateHeight) return false;

  Measure(
      [](int n, int frame) {
        for (int i = 0; i < n; ++i) {
          const Crate& c = kCrates[i];
          SPRITE_DRAW_ROTATED(1, c.x, c.y, AngleAt(c, frame));
        }
        FRAME_SHOW();
      },
      r);

  std::vector<double> seconds;
  for (int i = 0; i < 5; ++i) {
    const double t0 = bench::NowSeconds();
    SPRITE_LOAD(picture.c_str(), 2);
    seconds.push_back(bench::NowSeconds() - t0);
  }
  SPRITE_SIZE(2, w, h);
  if (w != kPictureSide || h != kPictureSide) return false;
  r.loadMiBPerSecond = kPictureMiB / bench::Percentile(seconds, 0.5);
  APP_SHUTDOWN();
  return true;
}

// SDL batches draw calls unless told otherwise once a program names a render driver.
bool MeasureSdl(bool batching, DrawResult& r) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, batching ? "1" : "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as Ravelin's default smoothing
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* window = SDL_CreateWindow("sprites_bench (SDL)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
    return false;
  }
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!bench::ReadPngRgba(kCratePicture, w, h, rgba)) return false;
  SDL_Texture* crate = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!crate) return false;
  SDL_UpdateTexture(crate, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(crate, SDL_BLENDMODE_BLEND);

  Measure(
      [&](int n, int frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
          const Crate& c = kCrates[i];
          const SDL_Rect to{c.x, c.y, w, h};
          // SDL turns clockwise, Ravelin counter-clockwise.
          SDL_RenderCopyEx(renderer, crate, nullptr, &to, -AngleAt(c, frame), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
      },
      r);
  SDL_DestroyTexture(crate);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return true;
}

// A 2048 x 2048 picture with soft shapes and some grain, so it packs like a
// photograph-like texture rather than a flat colour.
bool WriteTestPicture(const std::string& path) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPictureSide) * kPictureSide * 4);
  std::size_t i = 0;
  for (int y = 0; y < kPictureSide; ++y) {
    for (int x = 0; x < kPictureSide; ++x) {
      const double wave = 0.5 + 0.5 * std::sin(x * 0.01) * std::cos(y * 0.013);
      const auto grain = static_cast<int>(random() % 16);
      rgba[i++] = static_cast<std::uint8_t>(wave * 200 + grain);
      rgba[i++] = static_cast<std::uint8_t>(x / 16 + grain);
      rgba[i++] = static_cast<std::uint8_t>(y / 16 + grain);
      rgba[i++] = 255;
    }
  }
  return bench::WritePngRgba(path, kPictureSide, kPictureSide, rgba);
}

std::string Count(int n) { return bench::Format("%.0f", n); }

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/ravelin-sprites-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string picture = std::string(dirTemplate) + "/picture.png";
  if (!WriteTestPicture(picture)) {
    std::fprintf(stderr, "cannot write %s\n", picture.c_str());
    return 1;
  }

  DrawResult ravelin, sdlBatched, sdlUnbatched;
  const bool okRavelin = bench::RunInChild([&](DrawResult& r) { return MeasureRavelin(picture, r); }, ravelin);
  const bool okBatched = bench::RunInChild([](DrawResult& r) { return MeasureSdl(true, r); }, sdlBatched);
  const bool okUnbatched = bench::RunInChild([](DrawResult& r) { return MeasureSdl(false, r); }, sdlUnbatched);
  if (!okRavelin || !okBatched || !okUnbatched) {
    std::fprintf(stderr, "a renderer could not start: run under a display (xvfb-run)\n");
    return 1;
  }

  bench::Table draws(
      "Rotated 144 x 46 crates in a 1024 x 768 window: most per frame at 60 fps (median frame <= 16.7 ms)",
      {"renderer", "crates", "median fps at that count", "Ravelin / this"});
  auto row = [&](const char* name, const DrawResult& r) {
    draws.Row({name, Count(r.crates), bench::Format("%.1f", r.fps),
               bench::Format("%.2f", static_cast<double>(ravelin.crates) / std::max(1, r.crates))});
  };
  row("Ravelin SPRITE_DRAW_ROTATED", ravelin);
  row("SDL_RenderCopyEx, opengl, batched", sdlBatched);
  row("SDL_RenderCopyEx, opengl, unbatched", sdlUnbatched);
  draws.Print();

  std::vector<double> seconds;
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  for (int i = 0; i < 5; ++i) {
    const double t0 = bench::NowSeconds();
    bench::ReadPngRgba(picture, w, h, rgba);
    seconds.push_back(bench::NowSeconds() - t0);
  }
  const double fileMiB = static_cast<double>(std::filesystem::file_size(picture)) / (1024.0 * 1024.0);
  bench::Table loads(bench::Format("Loading a 2048 x 2048 RGBA PNG (%.1f MiB file, 16 MiB of pixels), median of 5",
                                   fileMiB),
                     {"path", "MiB of pixels per second", "ms per picture"});
  loads.Row({"SPRITE_LOAD into a slot (decode, prepare, upload)", bench::Format("%.0f", ravelin.loadMiBPerSecond),
             bench::Format("%.0f", 1000.0 * kPictureMiB / ravelin.loadMiBPerSecond)});
  const double decodeSeconds = bench::Percentile(seconds, 0.5);
  loads.Row({"libpng decode alone, for reference", bench::Format("%.0f", kPictureMiB / decodeSeconds),
             bench::Format("%.0f", 1000.0 * decodeSeconds)});
  loads.Print();

  std::filesystem::remove_all(dirTemplate);
  return 0;
}
