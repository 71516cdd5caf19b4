// Rotated sprites: how many Ravelin's SPRITE_DRAW_ROTATED draws, against
// SDL2's own renderer (SDL_RenderCopyEx on its OpenGL backend, batched) and
// raw OpenGL 1 immediate mode (one glBegin/glEnd of quads a frame), all in a
// window of the same size. Two measures: 4 x 4 sprites per second (the cost
// of a draw) and the most 144 x 46 crates at 60 frames per second (the cost
// of a frame). Blended rows compare like with like: Ravelin with ALPHA_MODE
// -1, SDL with SDL_BLENDMODE_BLEND (its default for a picture with alpha),
// GL with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA; Ravelin's own default (alpha
// test, no blending) has a row of its own. Every renderer runs in a child
// process of its own, in interleaved rounds (A, B, C, A, B, C, ...); the
// tables give medians, the spread over the rounds and the ratios. PNG
// loading has a benchmark of its own (png_load_bench).
#include <GL/gl.h>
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
#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCrateWidth = 144, kCrateHeight = 46;
constexpr int kMaxCrates = 1 << 17;
constexpr int kSmallSide = 4;
constexpr int kSmallPerFrame = 20000;
constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kRounds = 5;
const std::string kCratePicture = RAVELIN_APP_DIR "/Media/logo.png";

// Where each sprite stands and how fast it turns; the same for every renderer.
struct Placed {
  int x, y;
  double angle, spin;
};

std::vector<Placed> Place(int width, int height) {
  std::mt19937 random(7);
  std::vector<Placed> all(kMaxCrates);
  for (Placed& p : all) {
    p.x = static_cast<int>(random() % static_cast<unsigned>(kWidth - width));
    p.y = static_cast<int>(random() % static_cast<unsigned>(kHeight - height));
    p.angle = random() % 360;
    p.spin = static_cast<double>(random() % 11) - 5.0;
  }
  return all;
}

double AngleAt(const Placed& p, int frame) { return std::fmod(p.angle + p.spin * frame, 360.0); }

// What a run draws: the picture, its size, and whether it measures a fixed
// number of sprites per second or the most per 60 fps frame.
struct Work {
  std::string picture;
  int width, height;
  bool perSecond;
};

// Draws and shows frame number `frame` with n sprites.
using DrawFrame = std::function<void(int n, int frame)>;

// Median frame time with n sprites, over about half a second. The median, not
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
int LargestCount(const DrawFrame& draw) {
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

// Sprites per second at kSmallPerFrame a frame, over about a second.
double SpritesPerSecond(const DrawFrame& draw) {
  int frame = 0;
  for (; frame < 3; ++frame) draw(kSmallPerFrame, frame);
  const double start = bench::NowSeconds();
  double now = start;
  int frames = 0;
  while (frames < 5 || now - start < 1.0) {
    draw(kSmallPerFrame, frame++);
    ++frames;
    now = bench::NowSeconds();
  }
  return static_cast<double>(frames) * kSmallPerFrame / (now - start);
}

double Measure(const Work& work, const DrawFrame& draw) {
  return work.perSecond ? SpritesPerSecond(draw) : LargestCount(draw);
}

bool MeasureRavelin(const Work& work, bool blended, double& result) {
  if (!bench::StartProgram("sprites_bench", kWidth, kHeight)) return false;
  FRAME_RATE_SET(1e9);  // no pacing: frames come as fast as they are drawn
  ESCAPE_QUIT_SET(0);
  SPRITE_LOAD(work.picture.c_str(), 1);
  RtInt w = 0, h = 0;
  SPRITE_SIZE(1, w, h);
  if (w != work.width || h != work.height) return false;
  const std::vector<Placed> placed = Place(w, h);
  result = Measure(work, [&](int n, int frame) {
    if (blended) ALPHA_MODE(-1.0);  // every frame starts without blending
    for (int i = 0; i < n; ++i) {
      const Placed& p = placed[static_cast<std::size_t>(i)];
      SPRITE_DRAW_ROTATED(1, p.x, p.y, AngleAt(p, frame));
    }
    FRAME_SHOW();
  });
  APP_SHUTDOWN();
  return true;
}

bool MeasureSdl(const Work& work, double& result) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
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
  if (!bench::ReadPngRgba(work.picture, w, h, rgba)) return false;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return false;
  SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const std::vector<Placed> placed = Place(w, h);
  result = Measure(work, [&](int n, int frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < n; ++i) {
      const Placed& p = placed[static_cast<std::size_t>(i)];
      const SDL_Rect to{p.x, p.y, w, h};
      // SDL turns clockwise, Ravelin counter-clockwise.
      SDL_RenderCopyEx(renderer, texture, nullptr, &to, -AngleAt(p, frame), nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();
  });
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return true;
}

// What a program written straight against OpenGL 1 would do: one texture
// bound once, blending on, every frame's quads in one glBegin/glEnd, corners
// turned on the processor.
bool MeasureRawGl(const Work& work, double& result) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* window = SDL_CreateWindow("sprites_bench (GL1)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return false;
  SDL_GL_SetSwapInterval(0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!bench::ReadPngRgba(work.picture, w, h, rgba)) return false;
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  const std::vector<Placed> placed = Place(w, h);
  const float hx = w * 0.5f, hy = h * 0.5f;
  result = Measure(work, [&](int n, int frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    for (int i = 0; i < n; ++i) {
      const Placed& p = placed[static_cast<std::size_t>(i)];
      const double radians = AngleAt(p, frame) * (3.14159265358979323846 / 180.0);
      const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
      const float cx = p.x + hx, cy = p.y + hy;
      const float corners[4][4] = {{-hx, hy, 0, 1}, {hx, hy, 1, 1}, {hx, -hy, 1, 0}, {-hx, -hy, 0, 0}};
      for (const auto& k : corners) {
        glTexCoord2f(k[2], k[3]);
        glVertex2f(cx + c * k[0] + s * k[1], cy - s * k[0] + c * k[1]);
      }
    }
    glEnd();
    SDL_GL_SwapWindow(window);
    SDL_PumpEvents();
  });
  glDeleteTextures(1, &texture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return true;
}

enum class Renderer { kRavelinBlended, kRavelinDefault, kSdl, kRawGl };

struct Contender {
  Renderer renderer;
  const char* name;
};

const Contender kContenders[] = {
    {Renderer::kRavelinBlended, "Ravelin SPRITE_DRAW_ROTATED, ALPHA_MODE -1 (blended)"},
    {Renderer::kSdl, "SDL2 SDL_RenderCopyEx, opengl, batched (blended)"},
    {Renderer::kRawGl, "raw OpenGL 1 immediate mode (blended)"},
    {Renderer::kRavelinDefault, "Ravelin SPRITE_DRAW_ROTATED, its default (alpha test, no blending)"},
};

bool MeasureIn(Renderer renderer, const Work& work, double& result) {
  switch (renderer) {
    case Renderer::kRavelinBlended: return MeasureRavelin(work, true, result);
    case Renderer::kRavelinDefault: return MeasureRavelin(work, false, result);
    case Renderer::kSdl: return MeasureSdl(work, result);
    case Renderer::kRawGl: return MeasureRawGl(work, result);
  }
  return false;
}

// kRounds interleaved rounds of every contender, each run a child process;
// false when one could not start.
bool RunRounds(const Work& work, std::vector<std::vector<double>>& results) {
  results.assign(std::size(kContenders), {});
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(kContenders); ++i) {
      double value = 0.0;
      if (!bench::RunInChild([&](double& r) { return MeasureIn(kContenders[i].renderer, work, r); }, value)) {
        return false;
      }
      results[i].push_back(value);
    }
  }
  return true;
}

void PrintRounds(const std::string& title, const char* unit, const std::vector<std::vector<double>>& results) {
  const double ravelin = bench::Percentile(results[0], 0.5);
  bench::Table table(title, {"renderer", std::string(unit) + ", median", "spread (min - max)",
                             "Ravelin blended / this"});
  for (std::size_t i = 0; i < results.size(); ++i) {
    const double median = bench::Percentile(results[i], 0.5);
    table.Row({kContenders[i].name, bench::Format("%.0f", median),
               bench::Format("%.0f", bench::Percentile(results[i], 0.0)) + " - " +
                   bench::Format("%.0f", bench::Percentile(results[i], 1.0)),
               bench::Format("%.2f", ravelin / std::max(1.0, median))});
  }
  table.Print();
}

// A 4 x 4 sprite: an opaque middle in a half-transparent ring.
bool WriteSmallPicture(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSmallSide; ++y) {
    for (int x = 0; x < kSmallSide; ++x) {
      const bool ring = x == 0 || y == 0 || x == kSmallSide - 1 || y == kSmallSide - 1;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(60 * x), 200, static_cast<std::uint8_t>(60 * y),
                               static_cast<std::uint8_t>(ring ? 128 : 255)});
    }
  }
  return bench::WritePngRgba(path, kSmallSide, kSmallSide, rgba);
}

// A 2048 x 2048 picture with soft shapes and some grain, so it packs like a
// photograph-like texture rather than a flat colour.
}  // namespace

int main() {
  char dirTemplate[] = "/tmp/ravelin-sprites-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string small = std::string(dirTemplate) + "/small.png";
  if (!WriteSmallPicture(small)) {
    std::fprintf(stderr, "cannot write the test pictures in %s\n", dirTemplate);
    return 1;
  }

  std::vector<std::vector<double>> smallRounds, crateRounds;
  if (!RunRounds({small, kSmallSide, kSmallSide, true}, smallRounds)) {
    std::fprintf(stderr, "a renderer could not start: run under a display (xvfb-run)\n");
    return 1;
  }
  PrintRounds(bench::Format("Rotated 4 x 4 sprites, one texture, %.0f a frame, 1024 x 768 window: sprites per second, ",
                            kSmallPerFrame) +
                  bench::Format("%.0f interleaved rounds", kRounds),
              "sprites per second", smallRounds);
  if (!RunRounds({kCratePicture, kCrateWidth, kCrateHeight, false}, crateRounds)) {
    std::fprintf(stderr, "a renderer could not start: run under a display (xvfb-run)\n");
    return 1;
  }
  PrintRounds(bench::Format("Rotated 144 x 46 crates, 1024 x 768 window: most per frame at 60 fps (median frame <= "
                            "16.7 ms), %.0f interleaved rounds",
                            kRounds),
              "crates", crateRounds);

  std::filesystem::remove_all(dirTemplate);
  return 0;
}
