// Reads a RIFF/WAVE file held in memory: where its samples lie and how they
// are laid out. Nothing is copied; every length is checked against the bytes
// that are really there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ravelin::sound {

struct WavLayout {
  int formatTag = 0;         // as the file says; the samples are played as PCM whatever it is
  int fileChannels = 0;      // as the file says
  int channels = 0;          // played: 2 when the file has more than one, else 1
  int samplesPerSecond = 0;
  int bitsPerSample = 0;     // 8 (unsigned) or 16 (signed)
  int blockAlign = 0;        // bytes per sample frame: channels × bitsPerSample / 8
  std::size_t dataOffset = 0;
  std::size_t dataBytes = 0;  // whole frames only
  std::size_t Frames() const { return dataBytes / static_cast<std::size_t>(blockAlign); }
};

// The layout, or nothing when the bytes are not a WAV file this reader plays:
// not RIFF/WAVE, no "fmt " (at least 16 bytes) followed somewhere by "data",
// a chunk longer than what is left, a sample size other than 8 or 16 bits, a
// block alignment that does not match the played channels, a rate outside
// 100 … 200,000, or no whole frame of samples.
std::optional<WavLayout> ReadWavLayout(std::span<const std::uint8_t> file);

}  // namespace ravelin::sound
