// WAV files written by the tests: tones and hand-built chunk layouts.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ravelin::sound_test {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of value, least significant first; for example PutLe(out, 0x1234,
// 2) appends 0x34 (value >> 0) and then 0x12 (value >> 8).
inline void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A chunk is its four-character id, the body length as a 4-byte little-endian count, then the
// body; id must point to at least four characters.
inline void PutChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
}

// The defaults describe 16-bit mono PCM at 22050 Hz; blockAlign is the bytes in one frame, so 2
// channels of 8 bits give 2.
struct WavFormat {
  int formatTag = 1;
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  int blockAlign() const { return channels * bits / 8; }
};

// The 16 bytes of a fmt body; extraBytes appends zeros, so 2 gives the 18-byte form. The byte rate
// is rate * blockAlign, 22050 * 2 = 44100 for the defaults.
inline Bytes FmtBody(const WavFormat& f, int extraBytes = 0) {
  Bytes body;
  PutLe(body, static_cast<std::uint32_t>(f.formatTag), 2);
  PutLe(body, static_cast<std::uint32_t>(f.channels), 2);
  PutLe(body, static_cast<std::uint32_t>(f.rate), 4);
  PutLe(body, static_cast<std::uint32_t>(f.rate * f.blockAlign()), 4);
  PutLe(body, static_cast<std::uint32_t>(f.blockAlign()), 2);
  PutLe(body, static_cast<std::uint32_t>(f.bits), 2);
  for (int i = 0; i < extraBytes; ++i) body.push_back(0);
  return body;
}

// "RIFF", its length, "WAVE", then the given chunks.
inline Bytes Riff(const Bytes& chunks) {
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF length counts "WAVE" and the chunks, not the 8 bytes of "RIFF" and the length itself.
  PutLe(out, static_cast<std::uint32_t>(chunks.size() + 4), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

// Sample frames of a sine tone (every channel alike), silence after `toneSeconds`.
inline Bytes TonePcm(const WavFormat& f, double seconds, double hz = 441.0, double amplitude = 0.5,
                     double toneSeconds = 1e9) {
  Bytes pcm;
  // Frames are rounded to the nearest whole one: 0.01 s at 22050 Hz is 220.5, which lround makes
  // 221.
  const int frames = static_cast<int>(std::lround(seconds * f.rate));
  const int toneFrames = static_cast<int>(std::lround(std::min(seconds, toneSeconds) * f.rate));
  for (int i = 0; i < frames; ++i) {
    const double value = i < toneFrames ? amplitude * std::sin(2 * M_PI * hz * i / f.rate) : 0.0;
    for (int c = 0; c < f.channels; ++c) {
      // 8-bit samples are unsigned around 128, so value 0.5 gives 128 + 63.5 = 191.5, rounded to
      // 192; any other bit depth is written as 16-bit signed.
      if (f.bits == 8) {
        pcm.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * value)));
      } else {
        // A negative sample goes through int16_t then uint16_t, so its two's-complement bits are
        // what PutLe writes.
        PutLe(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767 * value))), 2);
      }
    }
  }
  return pcm;
}

// The tone is 441 Hz at half amplitude; its fmt and data chunks come in that order.
inline Bytes ToneWav(double seconds, const WavFormat& f = {}, double toneSeconds = 1e9) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody(f));
  PutChunk(chunks, "data", TonePcm(f, seconds, 441.0, 0.5, toneSeconds));
  return Riff(chunks);
}

}  // namespace ravelin::sound_test
