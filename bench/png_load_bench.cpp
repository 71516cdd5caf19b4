// Loading a PNG into a sprite slot against libpng decoding the same file
// alone. SPRITE_LOAD reads the file, decodes it, prepares the padded, flipped
// and colour-bled texture and its mip chain and uploads both textures into a
// real GL context; the peer only decodes to RGBA, through whichever of
// libpng's two APIs is faster on the picture. Rounds interleave the three, so
// other work on the machine slows all of them alike. Each call is timed by the
// clock and by processor time, which waiting for a busy processor does not
// inflate. Prints a table.
#include <stdlib.h>  // Required for: mkdtemp()

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "bench_png.h"
#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr int kRounds = 21;
constexpr int kWarmUpRounds = 2;

struct Picture {
  const char* label;
  int width, height, channels;
  std::string path;
};

// Soft shapes with some grain, so the file packs like a photograph-like
// texture; RGBA pictures get transparent holes and soft edges, as sprites have.
bool WritePicture(Picture& p, const std::string& dir) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(p.width) * p.height * p.channels);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const double wave = 0.5 + 0.5 * std::sin(x * 0.01) * std::cos(y * 0.013);
      const auto grain = static_cast<int>(random() % 16);
      pixels.push_back(static_cast<std::uint8_t>(wave * 200 + grain));
      pixels.push_back(static_cast<std::uint8_t>(x / 16 + grain));
      pixels.push_back(static_cast<std::uint8_t>(y / 16 + grain));
      if (p.channels == 4) {
        const double dx = (x % 256) - 128.0, dy = (y % 256) - 128.0;
        const double edge = std::sqrt(dx * dx + dy * dy) - 60.0;  // a hole in each 256-pixel cell
        pixels.push_back(static_cast<std::uint8_t>(std::clamp(edge * 16.0, 0.0, 255.0)));
      }
    }
  }
  p.path = dir + "/" + p.label + ".png";
  return bench::WritePng(p.path, p.width, p.height, p.channels, pixels);
}

// Clock and processor seconds of each call.
struct Samples {
  std::vector<double> wall, cpu;
  template <typename Call>
  bool Time(bool keep, Call call) {
    const double w0 = bench::NowSeconds(), c0 = bench::CpuSeconds();
    const bool ok = call();
    const double c1 = bench::CpuSeconds(), w1 = bench::NowSeconds();
    if (keep) {
      wall.push_back(w1 - w0);
      cpu.push_back(c1 - c0);
    }
    return ok;
  }
};

struct Times {
  Samples ravelin, simplified, rows;
};

bool Measure(std::vector<Picture>& pictures, std::vector<Times>& times) {
  if (!bench::StartProgram("png_load_bench", 320, 240)) return false;
  times.assign(pictures.size(), {});
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint8_t*> rows;
  for (int round = 0; round < kWarmUpRounds + kRounds; ++round) {
    const bool keep = round >= kWarmUpRounds;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const Picture& p = pictures[i];
      Times& t = times[i];
      int w = 0, h = 0;
      const bool loaded = t.ravelin.Time(keep, [&] {
        SPRITE_LOAD(p.path.c_str(), 1);
        glFinish();  // every upload done
        RtInt sw = 0, sh = 0;
        SPRITE_SIZE(1, sw, sh);
        return sw == p.width && sh == p.height;
      });
      if (!loaded) return false;
      if (!t.simplified.Time(keep, [&] { return bench::ReadPngRgba(p.path, w, h, rgba); })) return false;
      if (!t.rows.Time(keep, [&] { return bench::ReadPngRgbaRows(p.path, w, h, rgba, rows); })) return false;
    }
  }
  APP_SHUTDOWN();
  return true;
}

std::string Ms(double seconds) { return bench::Format("%.1f", seconds * 1000.0); }

// p10 … p90 as a share of the median.
std::string Spread(const std::vector<double>& t) {
  const double median = bench::Percentile(t, 0.5);
  return bench::Format("±%.0f %%", 50.0 * (bench::Percentile(t, 0.9) - bench::Percentile(t, 0.1)) / median);
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/ravelin-png-load-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  std::vector<Picture> pictures = {
      {"2048x2048-rgb", 2048, 2048, 3, {}},
      {"2048x2048-rgba", 2048, 2048, 4, {}},
      {"1500x1000-rgba", 1500, 1000, 4, {}},
  };
  for (Picture& p : pictures) {
    if (!WritePicture(p, dirTemplate)) {
      std::fprintf(stderr, "cannot write %s\n", p.path.c_str());
      return 1;
    }
  }
  std::vector<Times> times;
  if (!Measure(pictures, times)) {
    std::fprintf(stderr, "SPRITE_LOAD failed or no GL context: run under a display (xvfb-run)\n");
    return 1;
  }

  bench::Table table(
      bench::Format("PNG into a sprite slot (SPRITE_LOAD, uploads included) against libpng decoding to RGBA "
                    "alone: median ms of %.0f interleaved rounds (spread p10-p90), by the clock and in "
                    "processor time; the peer is the faster libpng API",
                    kRounds),
      {"picture", "file MiB", "SPRITE_LOAD", "png_image", "png rows", "ratio", "SPRITE_LOAD cpu", "peer cpu",
       "ratio cpu"});
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Times& t = times[i];
    auto median = [](const std::vector<double>& v) { return bench::Percentile(v, 0.5); };
    auto cell = [&](const std::vector<double>& v) { return Ms(median(v)) + " " + Spread(v); };
    const bool simplifiedFaster = median(t.simplified.wall) <= median(t.rows.wall);
    const Samples& peer = simplifiedFaster ? t.simplified : t.rows;
    const double fileMiB = static_cast<double>(std::filesystem::file_size(pictures[i].path)) / (1024.0 * 1024.0);
    table.Row({pictures[i].label, bench::Format("%.1f", fileMiB), cell(t.ravelin.wall), cell(t.simplified.wall),
               cell(t.rows.wall), bench::Format("%.2f", median(t.ravelin.wall) / median(peer.wall)),
               cell(t.ravelin.cpu), std::string(simplifiedFaster ? "png_image " : "png rows ") + cell(peer.cpu),
               bench::Format("%.2f", median(t.ravelin.cpu) / median(peer.cpu))});
  }
  table.Print();
  std::filesystem::remove_all(dirTemplate);
  return 0;
}
