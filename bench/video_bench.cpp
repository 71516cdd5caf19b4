// Video playback cost: CPU seconds per second of a 1280 × 720 H.264 clip with
// an AAC sound track played by VIDEO_PLAY in a 1024 × 768 window (decoding,
// conversion, drawing and mixing), against `ffmpeg -i clip -f null -`
// decoding the same clip. Rounds of the two alternate, each side in a fresh
// process; medians and spread over the rounds are printed with the ratio,
// and the wall time of playback, which must keep to the clip's length.
#include <spawn.h>         // Required for: posix_spawnp()
#include <sys/resource.h>  // Required for: getrusage(), wait4()
#include <sys/wait.h>      // Required for: wait4()

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_program.h"
#include "bench_util.h"
#include "frame/renderer.h"
#include "frame/runtime_state.h"
#include "ravelin.h"

extern char** environ;

namespace {

constexpr double kClipSeconds = 8.0;

struct Cost {
  double cpuSeconds = 0.0;
  double wallSeconds = 0.0;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs a program to its end; its CPU time from the kernel's account of it.
bool RunProgram(std::vector<std::string> args, Cost& cost) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const double wall0 = bench::NowSeconds();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  cost.wallSeconds = bench::NowSeconds() - wall0;
  cost.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PlayWithRavelin(const std::string& clip, Cost& cost) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  if (!bench::StartProgram("video_bench", 1024, 768)) return false;
  MUSIC_STOP();  // opens the audio device before the clock starts, as a program with sound has it
  const double cpu0 = bench::CpuSeconds(), wall0 = bench::NowSeconds();
  const RtInt result = VIDEO_PLAY(clip.c_str());
  cost.cpuSeconds = bench::CpuSeconds() - cpu0;
  cost.wallSeconds = bench::NowSeconds() - wall0;
  APP_SHUTDOWN();
  return result == 0;
}

std::string Spread(const std::vector<double>& values, const char* format) {
  return bench::Format(format, bench::Percentile(values, 0.5)) + " (" + bench::Format(format, bench::Percentile(values, 0.0)) +
         "–" + bench::Format(format, bench::Percentile(values, 1.0)) + ")";
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  const std::string clip = dir + "/video_bench_720p.mp4";
  Cost made;
  if (!RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc2=s=1280x720:r=30:d=" + bench::Format("%.0f", kClipSeconds), "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=44100:duration=" + bench::Format("%.0f", kClipSeconds), "-c:v",
                   "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", clip},
                  made)) {
    std::fprintf(stderr, "could not make the clip with ffmpeg\n");
    return 1;
  }

  std::vector<double> ravelinCpu, ravelinWall, ffmpegCpu, ffmpegWall;
  for (int r = 0; r < rounds; ++r) {  // interleaved, so both sides see the same machine
    Cost played, decoded;
    if (!bench::RunInChild([&](Cost& c) { return PlayWithRavelin(clip, c); }, played)) {
      std::fprintf(stderr, "VIDEO_PLAY failed (run under a display: xvfb-run)\n");
      return 1;
    }
    if (!RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", clip, "-f", "null", "-"}, decoded)) {
      std::fprintf(stderr, "ffmpeg failed\n");
      return 1;
    }
    ravelinCpu.push_back(played.cpuSeconds / kClipSeconds);
    ravelinWall.push_back(played.wallSeconds);
    ffmpegCpu.push_back(decoded.cpuSeconds / kClipSeconds);
    ffmpegWall.push_back(decoded.wallSeconds);
  }
  bench::Table table("1280 × 720 H.264 + AAC, " + bench::Format("%.0f", kClipSeconds) + " s clip, " +
                         std::to_string(rounds) + " rounds (goal: VIDEO_PLAY ≤ 1.5× decode-only, in real time)",
                     {"side", "CPU s per clip s, median (min–max)", "wall s, median (min–max)"});
  table.Row({"VIDEO_PLAY (decode, convert, draw, mix)", Spread(ravelinCpu, "%.3f"), Spread(ravelinWall, "%.2f")});
  table.Row({"ffmpeg -i clip -f null - (decode only)", Spread(ffmpegCpu, "%.3f"), Spread(ffmpegWall, "%.2f")});
  const double ratio = bench::Percentile(ravelinCpu, 0.5) / bench::Percentile(ffmpegCpu, 0.5);
  table.Row({"ratio VIDEO_PLAY / ffmpeg", bench::Format("%.2f×", ratio),
             bench::Format("%.2f", bench::Percentile(ravelinWall, 0.5) / kClipSeconds) + "× the clip's length"});
  table.Print();
  std::remove(clip.c_str());
  return 0;
}
