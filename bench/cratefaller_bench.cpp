// cratefaller's scene with the frame limit lifted once all 20 crates are in:
// frames per second and peak memory, against the same scene written directly
// with SDL2's renderer and Box2D. Each run is a child process of its own; the
// programs take turns over interleaved rounds (A, B, C, A, B, C, ...) and the
// table gives medians, the spread over the rounds and the ratio. Prints a table.
#include <SDL.h>
#include <box2d/box2d.h>
#include <unistd.h>  // Required for: chdir()

#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench_png.h"
#include "bench_util.h"
#include "crate_scene.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCrates = cratefaller::CrateScene::kMaxCrates;
constexpr int kFramesPerCrate = 60;       // one a second at cratefaller's 60 fps
constexpr int kFramesToFirstCrate = 120;  // two seconds after start
constexpr double kMeasureSeconds = 3.0;
constexpr int kRounds = 3;

struct SceneResult {
  int frames = 0;
  double seconds = 0.0;
  double medianFrameMs = 0.0;
  double slowFrameMs = 0.0;  // 99th percentile
  double peakRssMiB = 0.0;
  int samples = 0;  // multisampling of the window, 0 for none
};

// Runs frames for kMeasureSeconds, after a few unmeasured ones, and records their times.
template <typename Frame>
void MeasureFrames(Frame frame, SceneResult& r) {
  for (int i = 0; i < 10; ++i) frame();
  std::vector<double> times;
  const double start = bench::NowSeconds();
  double last = start;
  while (last - start < kMeasureSeconds) {
    frame();
    const double now = bench::NowSeconds();
    times.push_back(now - last);
    last = now;
  }
  r.frames = static_cast<int>(times.size());
  r.seconds = last - start;
  r.medianFrameMs = 1000.0 * bench::Percentile(times, 0.5);
  r.slowFrameMs = 1000.0 * bench::Percentile(times, 0.99);
}

bool MeasureCratefaller(bool multisample, SceneResult& r) {
  ravelin::RuntimeState& rt = ravelin::Runtime();
  // cratefaller's own settings, except that the mouse is left free.
  rt.settings.appName = "cratefaller_bench";
  rt.settings.screenWidth = kWidth;
  rt.settings.screenHeight = kHeight;
  rt.settings.frameRate = 60;
  rt.settings.multisample = multisample ? 1 : 0;
  APP_STARTUP(1, rt.settings.appName);
  // Start-up made the executable's folder current; the scene loads Media/… from cratefaller's.
  if (!rt.renderer || !rt.renderer->initialised || chdir(RAVELIN_APP_DIR) != 0) return false;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &r.samples);
  ESCAPE_QUIT_SET(0);
  FRAME_RATE_SET(1e9);

  cratefaller::CrateScene scene;
  scene.Setup();
  RtInt crateWidth = 0, crateHeight = 0;
  SPRITE_SIZE(1, crateWidth, crateHeight);  // the scene's crate slot: empty when Media was not found
  if (crateWidth != 144 || crateHeight != 46) return false;
  // Replays the program's 60 fps timeline without 21 s of waiting: the clock
  // reads as if every frame took 1/60 s, so the crates arrive at the same
  // frames (and physics steps) as they do for a user. Those frames are drawn
  // into a 1 x 1 viewport and never shown: clearing and swapping a
  // multisampled window alone takes most of a frame on a software renderer.
  const double setupMs = TIMER_MS();
  VIEWPORT(0, 0, 1, 1);
  for (int frame = 0; scene.crateCount() < kCrates && frame < 10 * kFramesPerCrate * kCrates; ++frame) {
    rt.startTime = TIMER_RAW_MS() - (setupMs + frame * 1000.0 / 60.0);
    scene.Frame();
  }
  VIEWPORT(0, 0, 0, 0);
  if (scene.crateCount() != kCrates) return false;
  MeasureFrames(
      [&] {
        scene.Frame();
        FRAME_SHOW();
      },
      r);
  r.peakRssMiB = bench::PeakRssMiB();
  APP_SHUTDOWN();
  return true;
}

// The same scene as a direct SDL2 + Box2D program: cratefaller's world (16
// pixels a unit, 0.1 s steps of 10 iterations), its pictures and sizes, drawn
// with SDL's default renderer.
class PlainScene {
 public:
  static constexpr float kPixelsPerUnit = 16.0f;

  bool Setup() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window_ = SDL_CreateWindow("cratefaller (SDL2 + Box2D)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, SDL_WINDOW_SHOWN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    ground_ = Load(RAVELIN_APP_DIR "/Media/ground.png");
    crate_ = Load(RAVELIN_APP_DIR "/Media/logo.png");
    if (!ground_ || !crate_) return false;

    b2BodyDef groundDef;
    groundDef.position = Units(512, 700);
    b2PolygonShape groundBox;
    groundBox.SetAsBox(512 / kPixelsPerUnit, 30 / kPixelsPerUnit);
    world_.CreateBody(&groundDef)->CreateFixture(&groundBox, 0.0f);
    return true;
  }

  void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    world_.Step(0.1f, 10, 10);
    if (frame_ >= kFramesToFirstCrate && (frame_ - kFramesToFirstCrate) % kFramesPerCrate == 0 &&
        static_cast<int>(crates_.size()) < kCrates) {
      AddCrate();
    }
    ++frame_;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const b2Body* body : crates_) {
      const b2Vec2 at = body->GetPosition();
      const SDL_Rect to{static_cast<int>(at.x * kPixelsPerUnit) - 72, static_cast<int>(at.y * kPixelsPerUnit) - 23,
                        144, 46};
      SDL_RenderCopyEx(renderer_, crate_, nullptr, &to, body->GetAngle() * 180.0 / std::numbers::pi, nullptr, SDL_FLIP_NONE);
    }
    const SDL_Rect slab{0, 670, 1024, 60};
    SDL_RenderCopy(renderer_, ground_, nullptr, &slab);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_SetRenderDrawColor(renderer_, 255, 0, 0, 255);
    SDL_RenderDrawLine(renderer_, x - 5, y - 5, x + 5, y + 5);
    SDL_RenderDrawLine(renderer_, x + 5, y - 5, x - 5, y + 5);
    SDL_RenderPresent(renderer_);
  }

  int crateCount() const { return static_cast<int>(crates_.size()); }
  const char* rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
  }

 private:
  static b2Vec2 Units(float x, float y) { return b2Vec2(x / kPixelsPerUnit, y / kPixelsPerUnit); }

  SDL_Texture* Load(const char* path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!renderer_ || !bench::ReadPngRgba(path, w, h, rgba)) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
  }

  void AddCrate() {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = Units(static_cast<float>(random_() % 512 + 256), 0);
    b2PolygonShape box;
    box.SetAsBox(72 / kPixelsPerUnit, 23 / kPixelsPerUnit);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.3f;
    b2Body* body = world_.CreateBody(&def);
    body->CreateFixture(&fixture);
    crates_.push_back(body);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* ground_ = nullptr;
  SDL_Texture* crate_ = nullptr;
  b2World world_{b2Vec2(0.0f, 9.8f / kPixelsPerUnit)};  // cratefaller's 9.8 pixels / s^2
  std::vector<b2Body*> crates_;
  std::mt19937 random_{1};
  int frame_ = 0;
};

bool MeasurePlain(SceneResult& r) {
  PlainScene scene;
  if (!scene.Setup()) return false;
  while (scene.crateCount() < kCrates) scene.Frame();
  MeasureFrames([&] { scene.Frame(); }, r);
  r.peakRssMiB = bench::PeakRssMiB();
  std::printf("(plain program: SDL renderer \"%s\")\n", scene.rendererName());
  return true;  // the child process ends right after: SDL needs no shutdown
}

struct Contender {
  const char* name;
  bool (*measure)(SceneResult&);
};

bool MeasureCratefallerOwnSettings(SceneResult& r) { return MeasureCratefaller(true, r); }
bool MeasureCratefallerNoMultisample(SceneResult& r) { return MeasureCratefaller(false, r); }

const Contender kContenders[] = {
    {"cratefaller (Ravelin), its settings", MeasureCratefallerOwnSettings},
    {"plain SDL2 renderer + Box2D", MeasurePlain},
    {"cratefaller (Ravelin), multisample off", MeasureCratefallerNoMultisample},
};

double FramesPerSecond(const SceneResult& r) { return r.frames / r.seconds; }

}  // namespace

int main() {
  std::vector<std::vector<SceneResult>> runs(std::size(kContenders));
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(kContenders); ++i) {
      SceneResult r;
      if (!bench::RunInChild(kContenders[i].measure, r)) {
        std::fprintf(stderr, "a scene could not start: run under a display (xvfb-run)\n");
        return 1;
      }
      runs[i].push_back(r);
    }
  }
  auto values = [&](std::size_t i, auto field) {
    std::vector<double> v;
    for (const SceneResult& r : runs[i]) v.push_back(field(r));
    return v;
  };
  const double ravelinFps = bench::Percentile(values(0, FramesPerSecond), 0.5);
  bench::Table table(bench::Format("cratefaller's scene, 20 crates in, frame limit lifted, 1024 x 768, %.0f s a run, ",
                                   kMeasureSeconds) +
                         bench::Format("%.0f interleaved rounds", kRounds),
                     {"program", "frames per second, median", "spread (min - max)", "median frame ms",
                      "99th pct frame ms", "peak RSS MiB", "cratefaller / this"});
  for (std::size_t i = 0; i < std::size(kContenders); ++i) {
    const std::vector<double> fps = values(i, FramesPerSecond);
    const double median = bench::Percentile(fps, 0.5);
    std::string name = kContenders[i].name;
    if (i == 0) {
      name += runs[0][0].samples > 0 ? bench::Format(": %.0fx multisampling", runs[0][0].samples)
                                     : " (multisampling not granted)";
    }
    table.Row({name, bench::Format("%.0f", median),
               bench::Format("%.0f", bench::Percentile(fps, 0.0)) + " - " +
                   bench::Format("%.0f", bench::Percentile(fps, 1.0)),
               bench::Format("%.2f", bench::Percentile(values(i, [](const SceneResult& r) { return r.medianFrameMs; }), 0.5)),
               bench::Format("%.2f", bench::Percentile(values(i, [](const SceneResult& r) { return r.slowFrameMs; }), 0.5)),
               bench::Format("%.1f", bench::Percentile(values(i, [](const SceneResult& r) { return r.peakRssMiB; }), 1.0)),
               bench::Format("%.2f", ravelinFps / std::max(1.0, median))});
  }
  table.Print();
  return 0;
}
