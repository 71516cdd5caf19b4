// The WAV reader: chunk layouts it must find its way through, files it must
// refuse, and the shared WAV corpus, where every file either loads with the
// right layout or is refused without reading outside the bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "sound/wav_reader.h"
#include "wav_bytes.h"

namespace {

using namespace ravelin::sound;
using namespace ravelin::sound_test;

// Every data byte is 0x40, so a test can check the reader's data offset lands on a sample rather
// than on a chunk id or length.
Bytes Pcm(std::size_t count) { return Bytes(count, 0x40); }

// Chunks are written in the order given with no checks, so a test can reorder or leave out fmt and
// data at will.
Bytes WithChunks(std::initializer_list<std::pair<const char*, Bytes>> chunks) {
  Bytes body;
  for (const auto& [id, bytes] : chunks) PutChunk(body, id, bytes);
  return Riff(body);
}

// One file and the layout expected from it; what labels failure messages and frames counts whole
// frames.
struct LayoutCase {
  const char* what;
  Bytes file;
  int channels, bits, rate;
  std::size_t frames;
};

TEST(WavReader, FindsTheSamplesThroughEveryChunkLayout) {
  // mono16 keeps the defaults (PCM, 1 channel, 22050 Hz, 16 bits, 2 bytes a frame); stereo8 also
  // has 2 bytes a frame.
  const WavFormat mono16, stereo8{1, 2, 11025, 8};
  const WavFormat aLaw{6, 1, 8000, 8};
  // Expected frames are data bytes over bytes a frame: 200 / 2 = 100, 64 / 2 = 32, 8 / 2 = 4, 9 /
  // 2 = 4 with the odd byte dropped, and 50 / 1 = 50 for the 8-bit mono a-law case.
  const LayoutCase cases[] = {
      {"plain 16-bit mono", WithChunks({{"fmt ", FmtBody(mono16)}, {"data", Pcm(200)}}), 1, 16,
       22050, 100},
      {"8-bit stereo", WithChunks({{"fmt ", FmtBody(stereo8)}, {"data", Pcm(200)}}), 2, 8, 11025,
       100},
      {"18-byte fmt and a LIST chunk before data",
       WithChunks({{"fmt ", FmtBody(mono16, 2)}, {"LIST", Bytes(26, 'x')}, {"data", Pcm(64)}}), 1,
       16, 22050, 32},
      {"chunks before fmt",
       WithChunks({{"JUNK", Bytes(12, 0)}, {"bext", Bytes(4, 1)}, {"fmt ", FmtBody(mono16)},
                   {"data", Pcm(8)}}),
       1, 16, 22050, 4},
      {"a partial frame at the end is dropped",
       WithChunks({{"fmt ", FmtBody(mono16)}, {"data", Pcm(9)}}), 1, 16, 22050, 4},
      {"a-law is played as if it were 8-bit PCM",
       WithChunks({{"fmt ", FmtBody(aLaw)}, {"data", Pcm(50)}}), 1, 8, 8000, 50},
      {"bytes after the data chunk",
       [&] {
         // The data chunk holds 6 bytes, 3 frames; the smpl chunk and the stray 0xee byte after it
         // must leave that count alone.
         Bytes f = WithChunks({{"fmt ", FmtBody(mono16)}, {"data", Pcm(6)}, {"smpl", Pcm(3)}});
         f.push_back(0xee);
         return f;
       }(),
       1, 16, 22050, 3},
  };
  // Besides the format fields, each case checks the data lies inside the file and begins on a 0x40
  // sample byte.
  for (const LayoutCase& c : cases) {
    const std::optional<WavLayout> layout = ReadWavLayout(c.file);
    ASSERT_TRUE(layout.has_value()) << c.what;
    EXPECT_EQ(layout->channels, c.channels) << c.what;
    EXPECT_EQ(layout->bitsPerSample, c.bits) << c.what;
    EXPECT_EQ(layout->samplesPerSecond, c.rate) << c.what;
    EXPECT_EQ(layout->Frames(), c.frames) << c.what;
    EXPECT_LE(layout->dataOffset + layout->dataBytes, c.file.size()) << c.what;
    EXPECT_EQ(c.file[layout->dataOffset], 0x40) << c.what;
  }
}

TEST(WavReader, RefusesWhatItCannotPlay) {
  const WavFormat mono16;
  // Taking WavFormat by value lets the cases below pass brace lists such as {1, 1, 22050, 24}
  // straight in.
  auto fmtWith = [](WavFormat f) { return FmtBody(f); };
  Bytes notWave = WithChunks({{"fmt ", FmtBody(mono16)}, {"data", Pcm(8)}});
  // Byte 8 is the first letter of "WAVE", after "RIFF" and the 4-byte length.
  notWave[8] = 'A';
  Bytes notRiff = WithChunks({{"fmt ", FmtBody(mono16)}, {"data", Pcm(8)}});
  notRiff[0] = 'X';
  Bytes shortFmt = FmtBody(mono16);
  // Cutting to 14 bytes drops the last 2-byte field, bits per sample, leaving a fmt body under 16
  // bytes.
  shortFmt.resize(14);
  Bytes badAlign = FmtBody(mono16);
  // Byte 12 is the low byte of the block-align field (after 2 + 2 + 4 + 4 bytes); 3 differs from 1
  // channel * 16 bits / 8 = 2.
  badAlign[12] = 3;
  Bytes hugeChunk = WithChunks({{"fmt ", FmtBody(mono16)}, {"LIST", Bytes(4)}, {"data", Pcm(8)}});
  // The LIST chunk's id starts at 36 (12 bytes of RIFF header plus the 24-byte fmt chunk), so
  // bytes 40 to 43 are its length, set here to 0xffffffff.
  hugeChunk[36 + 4] = hugeChunk[36 + 5] = hugeChunk[36 + 6] = hugeChunk[36 + 7] = 0xff;
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"only RIFF", {'R', 'I', 'F', 'F'}},
      {"not WAVE", notWave},
      {"not RIFF", notRiff},
      {"no chunks", Riff({})},
      {"fmt shorter than 16 bytes", WithChunks({{"fmt ", shortFmt}, {"data", Pcm(8)}})},
      {"no data", WithChunks({{"fmt ", FmtBody(mono16)}})},
      {"data before fmt", WithChunks({{"data", Pcm(8)}, {"fmt ", FmtBody(mono16)}})},
      {"no fmt", WithChunks({{"data", Pcm(8)}})},
      {"empty data", WithChunks({{"fmt ", FmtBody(mono16)}, {"data", {}}})},
      {"24-bit", WithChunks({{"fmt ", fmtWith({1, 1, 22050, 24})}, {"data", Pcm(6)}})},
      {"32-bit float", WithChunks({{"fmt ", fmtWith({3, 1, 22050, 32})}, {"data", Pcm(8)}})},
      {"4-bit ADPCM", WithChunks({{"fmt ", fmtWith({17, 1, 22050, 4})}, {"data", Pcm(8)}})},
      {"three channels", WithChunks({{"fmt ", fmtWith({1, 3, 22050, 16})}, {"data", Pcm(12)}})},
      {"no channels", WithChunks({{"fmt ", fmtWith({1, 0, 22050, 16})}, {"data", Pcm(12)}})},
      {"rate 0", WithChunks({{"fmt ", fmtWith({1, 1, 0, 16})}, {"data", Pcm(8)}})},
      {"rate 1 MHz", WithChunks({{"fmt ", fmtWith({1, 1, 1000000, 16})}, {"data", Pcm(8)}})},
      {"block alignment not the frame size", WithChunks({{"fmt ", badAlign}, {"data", Pcm(8)}})},
      {"a chunk longer than the file", hugeChunk},
  };
  // Every case must be refused; the case name is printed for any that loads.
  for (const auto& [what, file] : cases) EXPECT_FALSE(ReadWavLayout(file).has_value()) << what;
}

TEST(WavReader, EveryShorterPrefixOfAFileIsRefused) {
  // A 0.01 s tone has 221 frames, 442 data bytes, so the whole file is 12 + 24 + 8 + 442 = 486
  // bytes.
  const Bytes file = ToneWav(0.01);
  ASSERT_TRUE(ReadWavLayout(file).has_value());
  // Every length from 0 up to one byte short is tried, so each header field and the data are cut
  // off in turn.
  for (std::size_t size = 0; size < file.size(); ++size) {
    // A copy of exactly `size` bytes, so the sanitizers see any read past it.
    const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ReadWavLayout(prefix).has_value()) << size;
  }
}

// ---- The shared corpus ----

const std::string kCorpus = std::string(RAVELIN_TESTDATA_DIR) + "/wav/";

// An unreadable or missing file yields no bytes, which the reader must then refuse.
Bytes ReadCorpusFile(const std::string& name) {
  std::ifstream in(kCorpus + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cases with loads false leave the layout fields at zero; they are not checked.
struct CorpusCase {
  const char* file;
  bool loads;
  int channels = 0, bits = 0, rate = 0;
  std::size_t frames = 0;
};

TEST(WavCorpus, KnownFilesLoadWithTheirLayoutOrAreRefused) {
  const CorpusCase cases[] = {
      {"hound/pcmwaveformat-16bit-44100Hz-mono.wav", true, 1, 16, 44100, 4},
      {"hound/pcmwaveformat-16bit-44100Hz-mono-extra.wav", true, 1, 16, 44100, 4},
      {"hound/waveformatex-16bit-44100Hz-mono-extra.wav", true, 1, 16, 44100, 4},
      {"hound/waveformatex-16bit-44100Hz-stereo.wav", true, 2, 16, 44100, 4},
      {"hound/pcmwaveformat-8bit-44100Hz-mono.wav", true, 1, 8, 44100, 4},
      {"hound/waveformatex-8bit-11025Hz-mono.wav", true, 1, 8, 11025, 4},  // RIFF length too big
      {"hound/nonstandard-01.wav", false},                                 // 24-bit
      {"hound/waveformatex-ieeefloat-44100Hz-mono.wav", false},
      {"jstrait-wavefile/valid/mono_pcm_16_44100.wav", true, 1, 16, 44100, 2240},
      {"jstrait-wavefile/valid/stereo_pcm_16_44100.wav", true, 2, 16, 44100, 2240},
      {"jstrait-wavefile/valid/stereo_pcm_8_44100.wav", true, 2, 8, 44100, 2240},
      {"jstrait-wavefile/valid/format_chunk_with_extra_bytes.wav", true, 1, 8, 44100, 2240},
      {"jstrait-wavefile/valid/with_smpl_chunk_before_data_chunk.wav", true, 2, 16, 44100, 2240},
      {"jstrait-wavefile/valid/with_multiple_smpl_chunks_before_data_chunk.wav", true, 1, 8, 44100,
       2240},
      {"jstrait-wavefile/valid/mono_pcm_8_44100_with_padding_byte.wav", true, 1, 8, 44100, 2241},
      {"jstrait-wavefile/valid/tri_pcm_16_44100.wav", false},
      {"jstrait-wavefile/valid/mono_pcm_24_44100.wav", false},
      {"jstrait-wavefile/valid/no_samples.wav", false},
      {"jstrait-wavefile/invalid/data_chunk_truncated.wav", false},
      {"jstrait-wavefile/invalid/format_chunk_after_data_chunk.wav", false},
      {"jstrait-wavefile/invalid/insufficient_format_chunk.wav", false},
      {"jstrait-wavefile/invalid/empty.wav", false},
      {"jstrait-wavefile/invalid/no_data_chunk.wav", false},
      {"jstrait-wavefile/unsupported/bad_sample_rate.wav", false},
      {"jstrait-wavefile/unsupported/bad_channel_count.wav", false},
      {"soundevent/wav_pcm_u8.wav", true, 1, 8, 16000, 16000},
      {"soundevent/wav_ima_adpcm.wav", false},  // 4 bits a sample
  };
  // ASSERT_EQ ends the whole test at the first file whose loading or refusal differs from the
  // table.
  for (const CorpusCase& c : cases) {
    const Bytes file = ReadCorpusFile(c.file);
    const std::optional<WavLayout> layout = ReadWavLayout(file);
    ASSERT_EQ(layout.has_value(), c.loads) << c.file;
    if (!layout) continue;
    EXPECT_EQ(layout->channels, c.channels) << c.file;
    EXPECT_EQ(layout->bitsPerSample, c.bits) << c.file;
    EXPECT_EQ(layout->samplesPerSecond, c.rate) << c.file;
    EXPECT_EQ(layout->Frames(), c.frames) << c.file;
  }
}

TEST(WavCorpus, EveryFileLoadsInsideItsBytesOrIsRefused) {
  int files = 0, loaded = 0;
  // Walks every subfolder of the corpus, taking only files ending in ".wav".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".wav") continue;
    ++files;
    // The path is made relative to kCorpus because ReadCorpusFile adds kCorpus again.
    const std::string name = entry.path().string().substr(kCorpus.size());
    const Bytes file = ReadCorpusFile(name);
    const std::optional<WavLayout> layout = ReadWavLayout(file);
    if (!layout) continue;
    ++loaded;
    // Whatever the file, a loaded layout must meet the reader's rules: 8 or 16 bits, block
    // alignment equal to the frame size, whole frames only, and data inside the file.
    EXPECT_TRUE(layout->bitsPerSample == 8 || layout->bitsPerSample == 16) << name;
    EXPECT_EQ(layout->blockAlign, layout->channels * layout->bitsPerSample / 8) << name;
    EXPECT_GT(layout->Frames(), 0u) << name;
    EXPECT_EQ(layout->dataBytes % static_cast<std::size_t>(layout->blockAlign), 0u) << name;
    EXPECT_LE(layout->dataOffset + layout->dataBytes, file.size()) << name;
  }
  // The counts keep the test from passing when few files were found or nearly all were refused.
  EXPECT_GT(files, 100);
  EXPECT_GT(loaded, 20);
}

}  // namespace
