// Music through the real mixer on SDL's disk audio driver: a repeating piece
// starts again after its length through the frame loop's check, one without
// repeat plays once, MUSIC_STOP silences it, and the volume lowers it.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_output.h"
#include "files/memory_blocks.h"
#include "files/memory_file_name.h"

namespace {

using namespace ravelin::sound_test;

// A 0.6 s piece: 0.15 s of tone, then silence.
constexpr double kPieceSeconds = 0.6, kToneSeconds = 0.15;

// Frames where a tone begins after at least 0.2 s of silence (or at the start).
std::vector<std::size_t> Onsets(const Output& out) {
  std::vector<std::size_t> onsets;
  std::size_t silent = out.size();
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].left == 0 && out[i].right == 0) {
      ++silent;
      continue;
    }
    if (silent >= static_cast<std::size_t>(0.2 * kOutputRate)) onsets.push_back(i);
    silent = 0;
  }
  return onsets;
}

std::size_t TrailingSilence(const Output& out) {
  std::size_t n = 0;
  while (n < out.size() && out[out.size() - 1 - n].left == 0 && out[out.size() - 1 - n].right == 0) ++n;
  return n;
}

// Runs the frame loop's service step for a while, as FRAME_SHOW would.
void ServiceFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    ravelin::program::ServiceSubsystems();
    Sleep(5);
  }
}

TEST_F(AudioOutputTest, RepeatingMusicStartsAgainAfterItsLengthAndStopSilencesIt) {
  const Bytes piece = ToneWav(kPieceSeconds, {}, kToneSeconds);
  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(piece);
  struct Case {
    const char* what;
    std::string name;
    RtInt repeat;
  };
  const Case cases[] = {
      {"repeating, from memory", ravelin::files::MemoryFileName(static_cast<std::uint32_t>(piece.size()), id), 1},
      {"once, from disk", Write("piece.wav", piece), 0},
  };
  for (const Case& c : cases) {
    Open();
    MUSIC_PLAY(Rt(c.name), c.repeat);
    EXPECT_EQ(ravelin::Errors().errorCode, 0) << c.what;
    ServiceFor(1500);
    MUSIC_STOP();
    ServiceFor(400);
    const Output out = Close();
    const std::vector<std::size_t> onsets = Onsets(out);
    if (c.repeat != 0) {
      // 1.5 s of a 0.6 s piece: it started again at least once, never early.
      ASSERT_GE(onsets.size(), 2u) << c.what;
      for (std::size_t i = 1; i < onsets.size(); ++i) {
        EXPECT_GE(onsets[i] - onsets[i - 1], static_cast<std::size_t>(0.5 * kOutputRate)) << c.what;
      }
    } else {
      EXPECT_EQ(onsets.size(), 1u) << c.what;
    }
    // Nothing sounds after MUSIC_STOP: the tail written after it is silent.
    EXPECT_GE(TrailingSilence(out), static_cast<std::size_t>(0.3 * kOutputRate)) << c.what;
  }
  ravelin::files::ReleaseMemoryBlock(id);
}

// Decibels below full volume of the piece's first restart, after `setVolume`
// ran right after MUSIC_PLAY.
template <typename SetVolume>
double RestartDecibelsBelowFull(AudioOutputTest& test, const std::string& piece, SetVolume setVolume) {
  const double toneEnergy = PcmEnergy(TonePcm(WavFormat{}, kToneSeconds));
  MUSIC_PLAY(Rt(piece), 1);
  setVolume();
  ServiceFor(1000);  // past the first restart, which plays wholly at the new volume
  const Output out = test.CloseForMusic();
  const std::vector<std::size_t> onsets = Onsets(out);
  if (onsets.size() < 2) {
    ADD_FAILURE() << "the music did not start again";
    return -1;
  }
  const Output second(out.begin() + static_cast<std::ptrdiff_t>(onsets[1]),
                      out.begin() + static_cast<std::ptrdiff_t>(std::min(
                                        out.size(), onsets[1] + static_cast<std::size_t>(0.3 * kOutputRate))));
  return 10 * std::log10(toneEnergy / Energy(second, true));
}

TEST_F(AudioOutputTest, MusicVolumeLowersTheMusic) {
  const std::string piece = Write("piece.wav", ToneWav(kPieceSeconds, {}, kToneSeconds));
  Open();
  EXPECT_NEAR(RestartDecibelsBelowFull(*this, piece, [] { MUSIC_VOLUME(0.5); }), 20 * std::log10(2.0), 0.1);
}

TEST_F(AudioOutputTest, TheRememberedMusicVolumeAgainChangesNothing) {
  const std::string piece = Write("piece.wav", ToneWav(kPieceSeconds, {}, kToneSeconds));
  Open();
  EXPECT_NEAR(RestartDecibelsBelowFull(*this, piece,
                                       [] {
                                         MUSIC_VOLUME(0.5);
                                         // The mixer set back behind the player's back: asking
                                         // for the remembered 0.5 again does not reach it.
                                         ravelin::platform::MusicStream::SetVolume(1.0);
                                         MUSIC_VOLUME(0.5);
                                       }),
              0.0, 0.1);
}

TEST_F(AudioOutputTest, MusicThatCannotBeReadPlaysNothingWithError3) {
  Open();
  const std::string names[] = {dir_ + "/missing.ogg", Write("noise.ogg", Bytes(300, 0x5a)), ""};
  for (const std::string& name : names) {
    ERROR_CLEAR();
    MUSIC_PLAY(Rt(name), 1);
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile) << name;
    ServiceFor(20);
  }
  const Output out = Close();
  EXPECT_EQ(SoundingSpan(out), 0u);
}

}  // namespace
