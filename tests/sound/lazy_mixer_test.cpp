// SDL2_mixer is opened only when sound first needs the audio device: a
// program that plays nothing never has it in its address space, the first
// sound loads it and is heard, and without the library sound is unavailable
// like without a device. Each test runs in a fresh process of its own, where
// no earlier test has loaded the library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "audio_output.h"
#include "frame/runtime_state.h"
#include "platform/audio.h"
#include "support/fresh_process.h"

namespace {

using namespace ravelin::sound_test;
using ravelin::testing::InFreshProcess;
using ravelin::testing::RunAgainInFreshProcess;

constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so";

// Whether the mixer's library is mapped into this process.
bool MixerMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(kMixerFile) != std::string::npos) return true;
  }
  return false;
}

TEST_F(AudioOutputTest, AProgramThatPlaysNothingNeverLoadsTheMixerAndTheFirstSoundDoes) {
  if (!InFreshProcess()) return RunAgainInFreshProcess();
  EXPECT_FALSE(MixerMapped()) << "the test program itself loads the mixer";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir_ + "/out.raw").c_str(), 1);
  setenv("RAVELIN_HEADLESS", "1", 1);  // a whole program, without a display
  ravelin::RuntimeState& rt = ravelin::Runtime();
  rt.settings.appName = "lazy_mixer";
  rt.settings.screenWidth = 160;
  rt.settings.screenHeight = 120;
  APP_STARTUP(1, rt.settings.appName);
  ASSERT_NE(ravelin::sound::ActiveSound(), nullptr);
  // Frames, and the commands that only ask about or stop what plays.
  for (int i = 0; i < 5; ++i) FRAME_SHOW();
  EXPECT_EQ(SOUND_FREE_SLOT(), 0);
  EXPECT_EQ(SOUND_PLAYING(0), 0);
  SOUND_STOP(0);
  SOUND_STOP_ALL();
  MUSIC_VOLUME(0.5);
  MUSIC_STOP();
  FRAME_SHOW();
  EXPECT_FALSE(MixerMapped());

  SOUND_LOAD(Rt(Write("tone.wav", ToneWav(0.15))), 0, 1);
  EXPECT_TRUE(MixerMapped());
  const RtInt channel = SOUND_PLAY(0, 0.0, 1.0);
  ASSERT_EQ(channel, 0) << ReadLog();
  WaitUntilSilent(channel);
  APP_SHUTDOWN();
  std::ifstream in(dir_ + "/out.raw", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Output out(bytes.size() / sizeof(StereoFrame));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(StereoFrame));
  EXPECT_GT(Energy(out, true), 0.0);
  EXPECT_GT(Energy(out, false), 0.0);
  EXPECT_NEAR(static_cast<double>(SoundingSpan(out)), 0.15 * kOutputRate, 0.01 * kOutputRate);
}

TEST_F(AudioOutputTest, WithoutTheMixerLibraryEveryCommandDoesNothing) {
  if (!InFreshProcess()) {
    if (geteuid() != 0) GTEST_SKIP() << "hiding the library takes a mount namespace (root)";
    // The loader finds the library by its name; an empty file is mounted over
    // it in a mount namespace of the test's own.
    return RunAgainInFreshProcess(
        {"/usr/bin/unshare", "-m"},
        "lib=$(ldconfig -p | sed -n 's/^\\tlibSDL2_mixer-2.0.so.0 (libc6[^)]*) => //p' | head -n 1) && "
        "[ -n \"$lib\" ] && mount --bind /dev/null \"$(readlink -f \"$lib\")\" &&");
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir_ + "/out.raw").c_str(), 1);
  ExpectEveryCommandDoesNothing("libSDL2_mixer-2.0.so.0");
  EXPECT_FALSE(MixerMapped());
  EXPECT_FALSE(ravelin::platform::StartAudio());  // tried again, and refused again
}

}  // namespace
