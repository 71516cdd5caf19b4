// The audio device, sound samples on mixer channels, one music stream, and
// the sound track of a playing video.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ravelin::platform {

// The audio device, started and stopped with the runtime like the video: opens
// the default output at 22,050 Hz, 16-bit stereo, with kMixerChannels channels.
bool StartAudio();
void StopAudio();
std::string LastAudioError();  // why the device could not be opened

inline constexpr int kMixerChannels = 1024;  // enough for every copy of every sound
inline constexpr int kDeviceRate = 22050;    // frames per second of the device
inline constexpr int kDeviceChannels = 2;    // 16-bit stereo

// Interleaved little-endian PCM as a WAV file holds it: unsigned 8-bit or signed 16-bit.
struct PcmFormat {
  int channels = 0;         // 1 or 2
  int bitsPerSample = 0;    // 8 or 16
  int samplesPerSecond = 0;
};

// PCM converted once to the device format, ready to be mixed.
class SoundSample {
 public:
  // Null when no device is open or the conversion cannot be made.
  static std::unique_ptr<SoundSample> FromPcm(const PcmFormat& format, const std::uint8_t* data,
                                              std::size_t bytes);
  ~SoundSample();
  SoundSample(const SoundSample&) = delete;
  SoundSample& operator=(const SoundSample&) = delete;

 private:
  friend bool PlayOnChannel(int, const SoundSample&, int, int);
  SoundSample() = default;
  // The chunk for a volume below full, made on first use: the samples scaled
  // once, so the mixer plays them without a per-channel effect that copies
  // and scales every buffer again. Null past the limits of such copies.
  void* QuietChunk(int volumeHundredthsDb) const;

  // A copy of pcm_ at a lower volume, with the mixer's chunk over it.
  struct Quieter {
    int volumeHundredthsDb = 0;
    std::vector<std::uint8_t> pcm;
    void* chunk = nullptr;
  };
  std::vector<std::uint8_t> pcm_;  // in the device format
  void* chunk_ = nullptr;          // the mixer's chunk over pcm_
  mutable std::vector<std::unique_ptr<Quieter>> quieter_;
};

// Starts the sample once from its beginning on a mixer channel, cutting off
// what that channel played. pan and volume are in hundredths of a decibel:
// volume 0 is full, -10000 silence; a negative pan lowers the right side by
// |pan|, a positive one the left side.
bool PlayOnChannel(int channel, const SoundSample& sample, int panHundredthsDb,
                   int volumeHundredthsDb);
void HaltChannel(int channel);
bool ChannelPlaying(int channel);

// One music stream decoded from bytes in memory (any format the mixer reads).
class MusicStream {
 public:
  // Null when no device is open or the bytes are not music the mixer knows.
  static std::unique_ptr<MusicStream> Open(std::vector<std::uint8_t> bytes);
  ~MusicStream();  // halts it first
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;
  double LengthMs() const;    // negative when the length is unknown
  bool PlayFromStart();       // once, from the beginning
  void Halt();
  static void SetVolume(double volume);  // 0 … 1 of full volume

 private:
  MusicStream() = default;
  std::vector<std::uint8_t> bytes_;  // the mixer reads the file from here while it plays
  void* music_ = nullptr;
};

// PCM in the device format, queued from the main thread and mixed over
// everything else as the device plays: a video's sound track. One at a time.
class SoundStream {
 public:
  // Null when no device is open or another stream is playing.
  static std::unique_ptr<SoundStream> Start();
  ~SoundStream();  // falls silent at once
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Interleaved left, right frames to be played after those already queued.
  void Push(const std::int16_t* samples, std::size_t frames);
  void PushSilence(std::size_t frames);
  std::size_t QueuedFrames() const;  // not yet played

 private:
  SoundStream() = default;
  static void MixInto(void* stream, std::uint8_t* output, int bytes);
  mutable std::mutex lock_;        // the device's thread takes from the queue
  std::deque<std::int16_t> queue_;  // interleaved samples
};

}  // namespace ravelin::platform
