// Runs the sound subsystem on SDL's "disk" audio driver, which writes the
// mixed output (22,050 Hz, 16-bit stereo) to a file the test reads back: real
// mixing, no sound card.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "program/subsystem_wiring.h"
#include "ravelin.h"
#include "sound/sound_system.h"
#include "support/child_process.h"
#include "wav_bytes.h"

namespace ravelin::sound_test {

inline constexpr int kOutputRate = 22050;

struct StereoFrame {
  std::int16_t left, right;
};
using Output = std::vector<StereoFrame>;

inline RtString Rt(const std::string& text) { return RtString(text.c_str()); }

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline double Energy(const Output& out, bool left) {
  double sum = 0;
  for (const StereoFrame& f : out) {
    const double v = left ? f.left : f.right;
    sum += v * v;
  }
  return sum;
}

// Frames from the first to the last one that is not silent; 0 when all are.
inline std::size_t SoundingSpan(const Output& out) {
  std::size_t first = out.size(), last = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].left != 0 || out[i].right != 0) {
      if (first == out.size()) first = i;
      last = i;
    }
  }
  return first == out.size() ? 0 : last - first + 1;
}

// Sum of squares of the 16-bit samples of one channel of a tone file: what the
// output holds at full volume.
inline double PcmEnergy(const Bytes& pcm) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const double v = static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8));
    sum += v * v;
  }
  return sum;
}

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ravelin::testing::MakeTempDirectory("sound");
    setenv("TMPDIR", dir_.c_str(), 1);  // the log goes here
    ERROR_CLEAR();
  }
  void TearDown() override {
    if (open_) Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the sound subsystem writing to a fresh output file.
  void Open() {
    ++sessions_;
    outputPath_ = dir_ + "/out" + std::to_string(sessions_) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", outputPath_.c_str(), 1);
    ravelin::program::StartSound();
    open_ = true;
    ASSERT_NE(ravelin::sound::ActiveSound(), nullptr);
    ASSERT_TRUE(ravelin::sound::ActiveSound()->DeviceOpen()) << ReadLog();
  }

  // Shuts sound down as the runtime does and returns everything it wrote.
  Output Close() {
    ravelin::program::StopMusic();
    ravelin::program::StopSound();
    open_ = false;
    std::ifstream in(outputPath_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Output out(bytes.size() / sizeof(StereoFrame));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(StereoFrame));
    return out;
  }


 public:
  Output CloseForMusic() { return Close(); }  // for helpers outside the test body

 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Waits, under any load, until the channel has finished, then lets the
  // driver write the last mixed buffers.
  void WaitUntilSilent(RtInt channel) {
    EXPECT_TRUE(ravelin::testing::WaitUntil([&] { return SOUND_PLAYING(channel) == 0; },
                                            std::chrono::seconds(20)));
    Sleep(150);
  }

  // Without a device (the reason named in the log), every sound and music
  // command does nothing, sets no error, and the log says why once.
  void ExpectEveryCommandDoesNothing(const std::string& reason) {
    ravelin::program::StartSound();
    ASSERT_NE(ravelin::sound::ActiveSound(), nullptr);
    EXPECT_FALSE(ravelin::sound::ActiveSound()->DeviceOpen());
    const std::string tone = Write("tone.wav", ToneWav(0.05));
    SOUND_LOAD(Rt(tone), 0, 1);
    EXPECT_EQ(ravelin::Errors().errorCode, 0);
    EXPECT_EQ(SOUND_PLAY(0, 0, 1), -1);
    EXPECT_EQ(SOUND_PLAYING(0), 0);
    SOUND_STOP(0);
    SOUND_STOP_ALL();
    EXPECT_EQ(SOUND_FREE_SLOT(), 0);
    MUSIC_PLAY(Rt(tone), 1);
    MUSIC_VOLUME(0.5);
    ravelin::program::ServiceSubsystems();
    MUSIC_STOP();
    EXPECT_EQ(ravelin::Errors().errorCode, 0);
    ravelin::program::StopMusic();
    ravelin::program::StopSound();
    EXPECT_EQ(ravelin::sound::ActiveSound(), nullptr);
    // Said once, with the reason.
    const std::string log = ReadLog();
    const std::size_t at = log.find("Sound unavailable: ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Sound unavailable", at + 1), std::string::npos);
    EXPECT_NE(log.find(reason), std::string::npos) << log;
  }

  std::string ReadLog() const { return ravelin::testing::ReadFile(dir_ + "/ErrorLog.txt"); }

  std::string dir_;
  std::string outputPath_;
  int sessions_ = 0;
  bool open_ = false;
};

}  // namespace ravelin::sound_test
