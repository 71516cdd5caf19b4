// Mixing cost: the CPU share of a core that a 60 fps frame loop with no work
// of its own takes while 0, 16 or 64 sounds play at once, through SDL's disk
// audio driver (real mixing, written to /dev/null at the device's pace). The
// three counts alternate round by round in one process; medians and spread
// over the rounds are printed, and what the sounds add over none.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

namespace {

constexpr int kRate = 22050;
constexpr int kSlots = 16;  // four copies each: 64 sounds at most

// A 16-bit mono tone long enough to outlast a round.
void WriteTone(const std::string& path, double seconds, double hz) {
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(2 * M_PI * hz * i / kRate))));
  }
}

double Round(int sounds, double seconds) {
  SOUND_STOP_ALL();
  for (int i = 0; i < sounds; ++i) SOUND_PLAY(i % kSlots, (i % 3) - 1.0, 0.8);
  FRAME_SHOW();
  const double cpu0 = bench::CpuSeconds(), wall0 = bench::NowSeconds();
  while (bench::NowSeconds() - wall0 < seconds) FRAME_SHOW();
  return (bench::CpuSeconds() - cpu0) / (bench::NowSeconds() - wall0) * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  if (!bench::StartProgram("mixing_bench", 320, 240)) {
    std::fprintf(stderr, "no window: run under a display (xvfb-run)\n");
    return 1;
  }
  const std::string tone = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/mixing_bench_tone.wav";
  WriteTone(tone, seconds + 5.0, 440.0);
  ERROR_CLEAR();
  for (int slot = 0; slot < kSlots; ++slot) SOUND_LOAD(tone.c_str(), slot, 4);
  if (ravelin::Errors().errorCode != 0) {
    std::fprintf(stderr, "no audio device or the tone did not load\n");
    return 1;
  }

  const int counts[] = {0, 16, 64};
  std::vector<double> shares[3];
  for (int r = 0; r < rounds; ++r) {  // interleaved, so every count sees the same machine
    for (int c = 0; c < 3; ++c) shares[c].push_back(Round(counts[c], seconds));
  }
  SOUND_STOP_ALL();
  bench::Table table("Mixing at 60 fps, 22,050 Hz stereo, " + std::to_string(rounds) + " rounds of " +
                         bench::Format("%.0f", seconds) + " s (goal: 64 sounds add < 5% of a core)",
                     {"sounds", "CPU % of a core, median (min–max)", "added over 0 sounds", "ratio to 0 sounds"});
  const double base = bench::Percentile(shares[0], 0.5);
  for (int c = 0; c < 3; ++c) {
    const double median = bench::Percentile(shares[c], 0.5);
    table.Row({std::to_string(counts[c]),
               bench::Format("%.2f", median) + " (" + bench::Format("%.2f", bench::Percentile(shares[c], 0.0)) + "–" +
                   bench::Format("%.2f", bench::Percentile(shares[c], 1.0)) + ")",
               bench::Format("%+.2f points", median - base), bench::Format("%.2f×", base > 0 ? median / base : 0.0)});
  }
  table.Print();
  std::remove(tone.c_str());
  APP_SHUTDOWN();
  return 0;
}
