// Mixing cost: the CPU share of a core that a 60 fps frame loop with no work
// of its own takes while 0, 16 or 64 sounds play at once, through SDL's disk
// audio driver (real mixing, written to /dev/null at the device's pace);
// against a plain SDL2_mixer program playing the same sounds at the same
// volume and pan on the same device format (the mixer's own 0 … 128 volume,
// a loop that only sleeps). Each side runs in a child process of its own,
// round by round, the counts alternating within a round; medians and spread
// over the rounds are printed, what the sounds add over none, and the
// runtime's addition against the plain program's.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "platform/audio.h"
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

constexpr int kCounts[] = {0, 16, 64};
constexpr int kCountsUsed = 3;
constexpr double kVolume = 0.8;  // SOUND_PLAY's scale: 20 dB down, a gain of 0.1

// Sound i's pan: left, middle, right in turn.
double PanOf(int i) { return (i % 3) - 1.0; }

// CPU % of a core for each count of sounds, one round: the whole process,
// and SDL's audio thread alone, where the mixing runs (the frame loop's own
// cost varies more from frame to frame than 64 sounds add).
struct Shares {
  double percent[kCountsUsed];
  double mixing[kCountsUsed];
};

// Processor time of SDL's audio threads so far, in seconds (the scheduler's
// nanosecond count per thread).
double AudioThreadSeconds() {
  double total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind("SDLAudio", 0) != 0) continue;
    double nanoseconds = 0;
    std::ifstream(task.path() / "schedstat") >> nanoseconds;
    total += nanoseconds / 1e9;
  }
  return total;
}

struct Share {
  double percent = 0, mixing = 0;
};

template <typename Play, typename Frame>
Share Measure(Play play, Frame frame, double seconds) {
  play();
  frame();
  const double cpu0 = bench::CpuSeconds(), audio0 = AudioThreadSeconds(), wall0 = bench::NowSeconds();
  while (bench::NowSeconds() - wall0 < seconds) frame();
  const double wall = bench::NowSeconds() - wall0;
  return {(bench::CpuSeconds() - cpu0) / wall * 100.0, (AudioThreadSeconds() - audio0) / wall * 100.0};
}

bool MeasureRavelin(const std::string& tone, double seconds, Shares& shares) {
  if (!bench::StartProgram("mixing_bench", 320, 240)) {
    std::fprintf(stderr, "no window: run under a display (xvfb-run)\n");
    return false;
  }
  ERROR_CLEAR();
  for (int slot = 0; slot < kSlots; ++slot) SOUND_LOAD(tone.c_str(), slot, 4);
  if (ravelin::Errors().errorCode != 0) {
    std::fprintf(stderr, "no audio device or the tone did not load\n");
    return false;
  }
  for (int c = 0; c < kCountsUsed; ++c) {
    const Share share = Measure(
        [&] {
          SOUND_STOP_ALL();
          for (int i = 0; i < kCounts[c]; ++i) SOUND_PLAY(i % kSlots, PanOf(i), kVolume);
        },
        [] { FRAME_SHOW(); }, seconds);
    shares.percent[c] = share.percent;
    shares.mixing[c] = share.mixing;
  }
  SOUND_STOP_ALL();
  APP_SHUTDOWN();
  return true;
}

// The same sounds through SDL2_mixer alone: the device as the runtime opens
// it, the tone loaded and converted by the mixer once per sound as the
// runtime loads it, its volume in the mixer's steps and the pan as the
// runtime sets it (one side silent, or none).
bool MeasurePlainMixer(const std::string& tone, double seconds, Shares& shares) {
  using ravelin::platform::kDeviceChannels;
  using ravelin::platform::kDeviceRate;
  using ravelin::platform::kMixerChannels;
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, 512, nullptr, 0) != 0) {
    std::fprintf(stderr, "plain mixer: %s\n", SDL_GetError());
    return false;
  }
  Mix_AllocateChannels(kMixerChannels);
  Mix_Chunk* chunks[kSlots];  // one per sound, as the runtime loads one per slot
  for (Mix_Chunk*& chunk : chunks) {
    chunk = Mix_LoadWAV(tone.c_str());
    if (chunk == nullptr) return false;
  }
  // SOUND_PLAY's volume is a percentage of 100 dB: 0.8 is 20 dB down.
  const double decibels = kVolume * 100 - 100;
  const int volume = static_cast<int>(std::lround(std::pow(10.0, decibels / 20.0) * MIX_MAX_VOLUME));
  for (int c = 0; c < kCountsUsed; ++c) {
    const Share share = Measure(
        [&] {
          Mix_HaltChannel(-1);
          for (int i = 0; i < kCounts[c]; ++i) {
            Mix_Volume(i, volume);
            const double pan = PanOf(i);
            Mix_SetPanning(i, pan > 0 ? 0 : 255, pan < 0 ? 0 : 255);
            Mix_PlayChannel(i, chunks[i % kSlots], 0);
          }
        },
        [] { SDL_Delay(16); }, seconds);
    shares.percent[c] = share.percent;
    shares.mixing[c] = share.mixing;
  }
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_Quit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  const std::string tone = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/mixing_bench_tone.wav";
  WriteTone(tone, seconds * kCountsUsed + 5.0, 440.0);

  std::vector<double> ravelin[kCountsUsed], plain[kCountsUsed], ravelinMixing[kCountsUsed], plainMixing[kCountsUsed];
  for (int r = 0; r < rounds; ++r) {  // interleaved, so both sides see the same machine
    Shares ours{}, theirs{};
    if (!bench::RunInChild([&](Shares& s) { return MeasureRavelin(tone, seconds, s); }, ours) ||
        !bench::RunInChild([&](Shares& s) { return MeasurePlainMixer(tone, seconds, s); }, theirs)) {
      std::fprintf(stderr, "a measurement could not run\n");
      std::remove(tone.c_str());
      return 1;
    }
    for (int c = 0; c < kCountsUsed; ++c) {
      ravelin[c].push_back(ours.percent[c]);
      plain[c].push_back(theirs.percent[c]);
      ravelinMixing[c].push_back(ours.mixing[c]);
      plainMixing[c].push_back(theirs.mixing[c]);
    }
  }
  std::remove(tone.c_str());

  auto median = [](const std::vector<double>& v) { return bench::Percentile(v, 0.5); };
  auto withSpread = [&](const std::vector<double>& v) {
    return bench::Format("%.2f", median(v)) + " (" + bench::Format("%.2f", bench::Percentile(v, 0.0)) + "–" +
           bench::Format("%.2f", bench::Percentile(v, 1.0)) + ")";
  };
  // What the sounds add, round by round (each round against its own silence).
  auto added = [&](const std::vector<double>* side, int c) {
    std::vector<double> out;
    for (std::size_t r = 0; r < side[c].size(); ++r) out.push_back(side[c][r] - side[0][r]);
    return out;
  };
  auto print = [&](const std::string& title, const std::string& what, const std::vector<double>* ours,
                   const std::vector<double>* theirs) {
    bench::Table table(title, {"sounds", "Ravelin, " + what + ", median (min–max)", "plain SDL2_mixer",
                               "Ravelin adds", "plain adds", "added: Ravelin / plain"});
    for (int c = 0; c < kCountsUsed; ++c) {
      const double oursAdded = median(added(ours, c)), theirsAdded = median(added(theirs, c));
      table.Row({std::to_string(kCounts[c]), withSpread(ours[c]), withSpread(theirs[c]),
                 bench::Format("%+.2f points", oursAdded), bench::Format("%+.2f points", theirsAdded),
                 c == 0 ? "" : bench::Format("%.2f×", theirsAdded > 0 ? oursAdded / theirsAdded : 0.0)});
    }
    table.Print();
  };
  const std::string roundsText = std::to_string(rounds) + " rounds of " + bench::Format("%.0f", seconds) + " s per count";
  print("Mixing at 22,050 Hz stereo, the whole process (Ravelin: 60 fps frames; plain: a sleeping loop), " + roundsText,
        "CPU % of a core", ravelin, plain);
  print("The same rounds, SDL's audio thread alone (goal: what 64 sounds add, at most 1.3× what they add to plain "
        "SDL2_mixer)",
        "audio thread CPU %", ravelinMixing, plainMixing);
  return 0;
}
