// Sound effects heard through the real mixer on SDL's disk audio driver: pan,
// volume in decibels, stopping, lengths, copies and channel numbers, the
// three places a file can come from, and a program without an audio device.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_output.h"
#include "files/memory_blocks.h"
#include "files/memory_file_name.h"
#include "files/resolver.h"

namespace {

using namespace ravelin::sound_test;

constexpr RtInt kSlot = 5;

double DecibelsBelow(double reference, double energy) { return 10 * std::log10(reference / energy); }

TEST_F(AudioOutputTest, PanPlacesTheToneOnTheLeftTheRightOrBoth) {
  struct Case {
    double pan;
    bool left, right;
  };
  const Case cases[] = {{-1.0, true, false}, {1.0, false, true}, {0.0, true, true}, {-7.0, true, false}};
  const std::string tone = Write("tone.wav", ToneWav(0.15));
  for (const Case& c : cases) {
    Open();
    SOUND_LOAD(Rt(tone), kSlot, 1);
    const RtInt channel = SOUND_PLAY(kSlot, c.pan, 1.0);
    ASSERT_EQ(channel, kSlot * 256) << c.pan;
    WaitUntilSilent(channel);
    const Output out = Close();
    EXPECT_EQ(Energy(out, true) > 0, c.left) << c.pan;
    EXPECT_EQ(Energy(out, false) > 0, c.right) << c.pan;
    if (c.left && c.right) {
      EXPECT_NEAR(DecibelsBelow(Energy(out, true), Energy(out, false)), 0, 0.01);
    }
  }
}

TEST_F(AudioOutputTest, VolumeIsHundredthsOfADecibelBelowFull) {
  struct Case {
    double volume;
    double decibelsBelowFull;
  };
  // 0.5 is -5000 hundredths of a decibel; volumes above 1 are full volume.
  const Case cases[] = {{1.0, 0.0}, {2.0, 0.0}, {0.5, 50.0}, {0.75, 25.0}};
  const WavFormat format;
  const Bytes pcm = TonePcm(format, 0.15);
  const double full = PcmEnergy(pcm);
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody(format));
  PutChunk(chunks, "data", pcm);
  const std::string tone = Write("tone.wav", Riff(chunks));
  for (const Case& c : cases) {
    Open();
    SOUND_LOAD(Rt(tone), kSlot, 1);
    const RtInt channel = SOUND_PLAY(kSlot, 0.0, c.volume);
    ASSERT_GE(channel, 0);
    WaitUntilSilent(channel);
    const Output out = Close();
    EXPECT_NEAR(DecibelsBelow(full, Energy(out, true)), c.decibelsBelowFull, 0.2) << c.volume;
    EXPECT_NEAR(DecibelsBelow(full, Energy(out, false)), c.decibelsBelowFull, 0.2) << c.volume;
  }
}

// The frames from the first sounding one to the last.
Output Sounding(const Output& out) {
  std::size_t first = 0;
  while (first < out.size() && out[first].left == 0 && out[first].right == 0) ++first;
  const std::size_t span = SoundingSpan(out);
  return Output(out.begin() + static_cast<std::ptrdiff_t>(first),
                out.begin() + static_cast<std::ptrdiff_t>(first + span));
}

// The first frame where two outputs differ; the shorter length when one is the other's start.
std::size_t FirstDifference(const Output& a, const Output& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i].left == b[i].left && a[i].right == b[i].right) ++i;
  return i;
}

// A sound below full volume is scaled once for its first few volumes and
// buffer by buffer after those: the mix is the same to the sample.
TEST_F(AudioOutputTest, AQuieterSoundMixesTheSameSamplesHoweverItIsScaled) {
  const std::string tone = Write("tone.wav", ToneWav(0.15));
  Output heard[2];
  for (int run = 0; run < 2; ++run) {
    Open();
    SOUND_LOAD(Rt(tone), kSlot, 1);
    if (run == 1) {
      // Four other volumes first, each too low to round to anything but silence.
      for (double silent : {0.0, 0.01, 0.02, 0.03}) {
        const RtInt channel = SOUND_PLAY(kSlot, 0.0, silent);
        ASSERT_GE(channel, 0) << silent;
        SOUND_STOP(channel);
      }
    }
    const RtInt channel = SOUND_PLAY(kSlot, -0.3, 0.55);
    ASSERT_GE(channel, 0);
    WaitUntilSilent(channel);
    heard[run] = Sounding(Close());
  }
  ASSERT_GT(heard[0].size(), 3000u);
  EXPECT_EQ(heard[0].size(), heard[1].size());
  EXPECT_EQ(FirstDifference(heard[0], heard[1]), heard[0].size());
}

TEST_F(AudioOutputTest, PlaysForTheSoundsLengthAtItsOwnRate) {
  struct Case {
    WavFormat format;
    double seconds;
  };
  const Case cases[] = {
      {{1, 1, 22050, 16}, 0.3},
      {{1, 1, 11025, 8}, 0.3},   // 8-bit mono at half the device rate
      {{1, 2, 44100, 16}, 0.3},  // stereo at twice the device rate
  };
  for (const Case& c : cases) {
    Open();
    SOUND_LOAD(Rt(Write("tone.wav", ToneWav(c.seconds, c.format))), kSlot, 1);
    const auto start = std::chrono::steady_clock::now();
    const RtInt channel = SOUND_PLAY(kSlot, 0.0, 1.0);
    ASSERT_GE(channel, 0) << c.format.rate;
    EXPECT_EQ(SOUND_PLAYING(channel), 1);
    WaitUntilSilent(channel);
    // The driver writes in real time, so the sound cannot have ended sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    const Output out = Close();
    EXPECT_NEAR(static_cast<double>(SoundingSpan(out)), c.seconds * kOutputRate, 0.01 * c.seconds * kOutputRate)
        << c.format.rate << " Hz, " << c.format.bits << " bits";
  }
}

TEST_F(AudioOutputTest, AStoppedCopyFallsSilent) {
  Open();
  SOUND_LOAD(Rt(Write("long.wav", ToneWav(3.0))), kSlot, 2);
  const RtInt channel = SOUND_PLAY(kSlot, 0.0, 1.0);
  ASSERT_GE(channel, 0);
  Sleep(200);
  SOUND_STOP(channel);
  EXPECT_EQ(SOUND_PLAYING(channel), 0);
  Sleep(400);
  const Output out = Close();
  const std::size_t span = SoundingSpan(out);
  EXPECT_GT(span, 0u);
  EXPECT_LT(span, static_cast<std::size_t>(1.5 * kOutputRate));  // far less than the 3 s of the sound
  // Everything written after the stop is silence.
  std::size_t lastSounding = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].left != 0) lastSounding = i;
  }
  EXPECT_GT(out.size() - lastSounding, static_cast<std::size_t>(0.1 * kOutputRate));
}

TEST_F(AudioOutputTest, StopAllAndAnUnknownCopyNumberStopEveryCopy) {
  Open();
  const std::string tone = Write("long.wav", ToneWav(3.0));
  SOUND_LOAD(Rt(tone), 1, 2);
  SOUND_LOAD(Rt(tone), 2, 1);
  const RtInt a = SOUND_PLAY(1, 0, 1), b = SOUND_PLAY(1, 0, 1), c = SOUND_PLAY(2, 0, 1);
  ASSERT_EQ(std::vector<RtInt>({a, b, c}), std::vector<RtInt>({256, 257, 512}));
  SOUND_STOP(1 * 256 + 7);  // slot 1 has no copy 7: both its copies stop
  EXPECT_EQ(SOUND_PLAYING(a), 0);
  EXPECT_EQ(SOUND_PLAYING(b), 0);
  EXPECT_EQ(SOUND_PLAYING(c), 1);
  SOUND_STOP(-1);  // does nothing
  EXPECT_EQ(SOUND_PLAYING(c), 1);
  SOUND_STOP_ALL();
  EXPECT_EQ(SOUND_PLAYING(c), 0);
  EXPECT_EQ(SOUND_PLAYING(-1), 0);
  EXPECT_EQ(SOUND_PLAYING(2 * 256 + 1), 0);  // a copy the slot does not have
}

TEST_F(AudioOutputTest, CopiesAreClampedAndPlayedRoundRobin) {
  Open();
  const std::string tone = Write("long.wav", ToneWav(3.0));
  struct Case {
    RtInt slot, copies;
    std::vector<RtInt> channels;  // of rapid plays, while every copy still sounds
  };
  const Case cases[] = {
      {3, 2, {768, 769, 768, 769}},                 // each play cuts off the one two before
      {4, 9, {1024, 1025, 1026, 1027, 1024}},       // 9 copies are 4
      {6, 0, {1536, -1, -1}},                       // 0 copies are 1, which refuses while it sounds
      {300, 1, {255 * 256, -1}},                    // slots above 255 are slot 255
  };
  for (const Case& c : cases) {
    SOUND_LOAD(Rt(tone), c.slot, c.copies);
    std::vector<RtInt> channels;
    for (std::size_t i = 0; i < c.channels.size(); ++i) channels.push_back(SOUND_PLAY(c.slot, 0, 1));
    EXPECT_EQ(channels, c.channels) << "slot " << c.slot << ", copies " << c.copies;
    for (RtInt channel : channels) {
      if (channel >= 0) {
        EXPECT_EQ(SOUND_PLAYING(channel), 1) << channel;
      }
    }
  }
  // A one-copy sound plays again once it has been stopped.
  SOUND_STOP(1536);
  EXPECT_EQ(SOUND_PLAY(6, 0, 1), 1536);
  EXPECT_EQ(ERROR_TEXT(), RtString("0000 success"));
}

TEST_F(AudioOutputTest, LoadsFromDiskPackAndMemory) {
  Open();
  const Bytes wav = ToneWav(0.05);
  const std::string disk = Write("disk.wav", wav);

  // A pack written by the real tool, made the general resolver's carrier.
  const std::string packed = Write("packed.wav", wav);
  int code = -1;
  ravelin::testing::RunCommand("'" + std::string(RAVELIN_PACK_TOOL) + "' add '" + dir_ + "/media.pack' '" +
                                   packed + "' 2>&1",
                               &code);
  ASSERT_EQ(code, 0);
  std::filesystem::remove(packed);
  ravelin::files::GeneralResolver().Reset(dir_ + "/media.pack");

  const ravelin::files::MemoryBlockId id = ravelin::files::RegisterMemoryBlock(wav);
  const std::string memory = ravelin::files::MemoryFileName(static_cast<std::uint32_t>(wav.size()), id);

  const std::string names[] = {disk, "Media/packed.wav", memory};
  RtInt slot = 0;
  for (const std::string& name : names) {
    EXPECT_EQ(SOUND_FREE_SLOT(), slot);
    SOUND_LOAD(Rt(name), slot, 1);
    EXPECT_EQ(ERROR_TEXT(), RtString("0000 success")) << name;
    EXPECT_EQ(SOUND_PLAY(slot, 0, 1), slot * 256) << name;
    ++slot;
  }
  EXPECT_EQ(SOUND_FREE_SLOT(), 3);
  ravelin::files::ReleaseMemoryBlock(id);
  ravelin::files::ReleaseResolvers();
}

TEST_F(AudioOutputTest, BadFilesLeaveTheSlotEmptyWithError3) {
  Open();
  const std::string good = Write("good.wav", ToneWav(0.05));
  Bytes truncated = ToneWav(0.05);
  truncated.resize(truncated.size() - 10);
  Bytes twentyFourBit = ToneWav(0.05);
  twentyFourBit[34] = 24;
  const std::string names[] = {dir_ + "/missing.wav", Write("text.wav", Bytes(100, 'a')),
                               Write("truncated.wav", truncated), Write("24bit.wav", twentyFourBit), ""};
  for (const std::string& name : names) {
    SOUND_LOAD(Rt(good), 0, 1);
    ASSERT_EQ(SOUND_FREE_SLOT(), 1);
    ERROR_CLEAR();
    SOUND_LOAD(Rt(name), 0, 1);  // frees the slot first, whatever follows
    EXPECT_EQ(ravelin::Errors().errorCode, ravelin::kErrorNoSuchFile) << name;
    EXPECT_EQ(SOUND_FREE_SLOT(), 0) << name;
    EXPECT_EQ(SOUND_PLAY(0, 0, 1), -1) << name;
  }
}

TEST_F(AudioOutputTest, WithoutAnAudioDeviceEveryCommandDoesNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ExpectEveryCommandDoesNothing("no-such-driver");
}

}  // namespace
