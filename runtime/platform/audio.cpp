#include "platform/audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/mixer_library.h"
#include "platform/sample_gain.h"

namespace ravelin::platform {

namespace {
constexpr Uint16 kDeviceFormat = AUDIO_S16SYS;
constexpr int kDeviceBufferFrames = 512;
// A converted sample larger than this is refused rather than allocated.
constexpr std::uint64_t kMaxDeviceBytes = 1u << 30;

std::string lastError;
bool audioOpen = false;
// The mixer's functions once its library has loaded (the first StartAudio);
// it stays loaded, so anything made through it can still be freed after StopAudio.
const MixerFunctions* mix = nullptr;
bool streamPlaying = false;  // the mixer has one post-mix hook: one sound stream at a time

double DecibelGain(int hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }
float GainOf(int volumeHundredthsDb) { return static_cast<float>(DecibelGain(volumeHundredthsDb)); }

// Copies of samples at lower volumes: a few volumes per sample, and a bound
// on all of them together (touched only from the thread that plays sounds).
constexpr std::size_t kQuieterPerSample = 4;
constexpr std::size_t kQuieterBytes = std::size_t{64} << 20;
std::size_t quieterBytes = 0;

// Volume with the precision of a float: the mixer's own 0 … 128 steps would
// round anything 40 dB down to silence. The gain travels in the effect's
// argument, so the audio thread shares nothing with the caller.
void ApplyGain(int, void* stream, int length, void* argument) {
  const float gain = std::bit_cast<float>(
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(argument)));
  if (length > 0) {
    ScaleSamples(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t), gain);
  }
}

Uint8 PanLevel(int hundredthsDb) {
  return static_cast<Uint8>(std::lround(255.0 * DecibelGain(hundredthsDb)));
}
}  // namespace

bool StartAudio() {
  if (audioOpen) return true;
  if (mix == nullptr) mix = MixerLibrary();
  if (mix == nullptr) {
    lastError = MixerLibraryError();
    return false;
  }
  // Ending signals are the runtime's own, as with the video.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  // No format changes allowed: SDL converts to whatever the hardware takes,
  // so samples are converted once, to this format, when they load.
  if (mix->Mix_OpenAudioDevice(kDeviceRate, kDeviceFormat, kDeviceChannels, kDeviceBufferFrames,
                               nullptr, 0) != 0) {
    lastError = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix->Mix_AllocateChannels(kMixerChannels);
  audioOpen = true;
  return true;
}

void StopAudio() {
  if (!audioOpen) return;
  mix->Mix_HaltMusic();
  mix->Mix_HaltChannel(-1);
  mix->Mix_CloseAudio();
  mix->Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  audioOpen = false;
}

std::string LastAudioError() { return lastError; }

std::unique_ptr<SoundSample> SoundSample::FromPcm(const PcmFormat& format, const std::uint8_t* data,
                                                  std::size_t bytes) {
  if (!audioOpen || data == nullptr || bytes == 0) return nullptr;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
  if (format.channels != 1 && format.channels != 2) return nullptr;
  SDL_AudioCVT cvt;
  const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels), format.samplesPerSecond,
                        kDeviceFormat, kDeviceChannels, kDeviceRate) < 0) {
    lastError = SDL_GetError();
    return nullptr;
  }
  const std::uint64_t workBytes = static_cast<std::uint64_t>(bytes) * std::max(cvt.len_mult, 1);
  if (workBytes > kMaxDeviceBytes) return nullptr;
  std::unique_ptr<SoundSample> sample(new SoundSample);
  sample->pcm_.assign(workBytes, 0);
  std::memcpy(sample->pcm_.data(), data, bytes);
  cvt.buf = sample->pcm_.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
    lastError = SDL_GetError();
    return nullptr;
  }
  sample->pcm_.resize(cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
  sample->pcm_.shrink_to_fit();
  if (sample->pcm_.empty()) return nullptr;
  // The chunk points into pcm_ and frees only itself.
  sample->chunk_ = mix->Mix_QuickLoad_RAW(sample->pcm_.data(), static_cast<Uint32>(sample->pcm_.size()));
  if (sample->chunk_ == nullptr) return nullptr;
  return sample;
}

SoundSample::~SoundSample() {
  // Halts every channel still playing it before it goes.
  for (const std::unique_ptr<Quieter>& q : quieter_) {
    mix->Mix_FreeChunk(static_cast<Mix_Chunk*>(q->chunk));
    quieterBytes -= q->pcm.size();
  }
  if (chunk_ != nullptr) mix->Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

void* SoundSample::QuietChunk(int volumeHundredthsDb) const {
  for (const std::unique_ptr<Quieter>& q : quieter_) {
    if (q->volumeHundredthsDb == volumeHundredthsDb) return q->chunk;
  }
  // A chunk stays while its sample does (freeing it would cut off its
  // channels), so copies are few: past the limits the effect does the work.
  if (quieter_.size() >= kQuieterPerSample || pcm_.size() > kQuieterBytes - quieterBytes) return nullptr;
  auto q = std::make_unique<Quieter>();
  q->volumeHundredthsDb = volumeHundredthsDb;
  q->pcm = pcm_;
  ScaleSamples(reinterpret_cast<std::int16_t*>(q->pcm.data()), q->pcm.size() / sizeof(std::int16_t),
               GainOf(volumeHundredthsDb));
  q->chunk = mix->Mix_QuickLoad_RAW(q->pcm.data(), static_cast<Uint32>(q->pcm.size()));
  if (q->chunk == nullptr) return nullptr;
  quieterBytes += q->pcm.size();
  quieter_.push_back(std::move(q));
  return quieter_.back()->chunk;
}

bool PlayOnChannel(int channel, const SoundSample& sample, int panHundredthsDb,
                   int volumeHundredthsDb) {
  if (!audioOpen || channel < 0 || channel >= kMixerChannels) return false;
  // Halting first: a channel that stops drops its effects, so they are set
  // on the quiet channel and stay for this play.
  mix->Mix_HaltChannel(channel);
  const int volume = std::clamp(volumeHundredthsDb, -10000, 0);
  const float gain = GainOf(volume);
  void* chunk = sample.chunk_;
  if (gain != 1.0f) {
    // Scaled samples, whether scaled once or buffer by buffer, are the same.
    if (void* quieter = sample.QuietChunk(volume)) {
      chunk = quieter;
    } else {
      const auto argument = static_cast<std::uintptr_t>(std::bit_cast<std::uint32_t>(gain));
      if (mix->Mix_RegisterEffect(channel, ApplyGain, nullptr, reinterpret_cast<void*>(argument)) == 0) return false;
    }
  }
  const int pan = std::clamp(panHundredthsDb, -10000, 10000);
  mix->Mix_SetPanning(channel, PanLevel(pan > 0 ? -pan : 0), PanLevel(pan < 0 ? pan : 0));
  return mix->Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), 0) == channel;
}

void HaltChannel(int channel) {
  if (audioOpen && channel >= 0 && channel < kMixerChannels) mix->Mix_HaltChannel(channel);
}

bool ChannelPlaying(int channel) {
  return audioOpen && channel >= 0 && channel < kMixerChannels && mix->Mix_Playing(channel) != 0;
}

std::unique_ptr<MusicStream> MusicStream::Open(std::vector<std::uint8_t> bytes) {
  if (!audioOpen || bytes.empty() || bytes.size() > INT_MAX) return nullptr;
  std::unique_ptr<MusicStream> stream(new MusicStream);
  stream->bytes_ = std::move(bytes);
  SDL_RWops* reader =
      SDL_RWFromConstMem(stream->bytes_.data(), static_cast<int>(stream->bytes_.size()));
  if (reader == nullptr) return nullptr;
  stream->music_ = mix->Mix_LoadMUS_RW(reader, 1);
  if (stream->music_ == nullptr) {
    lastError = Mix_GetError();
    return nullptr;
  }
  return stream;
}

MusicStream::~MusicStream() {
  if (music_ != nullptr) mix->Mix_FreeMusic(static_cast<Mix_Music*>(music_));  // halts it if playing
}

double MusicStream::LengthMs() const {
  const double seconds = mix->Mix_MusicDuration(static_cast<Mix_Music*>(music_));
  return seconds < 0 ? -1.0 : seconds * 1000.0;
}

bool MusicStream::PlayFromStart() {
  return audioOpen && mix->Mix_PlayMusic(static_cast<Mix_Music*>(music_), 0) == 0;
}

void MusicStream::Halt() {
  if (audioOpen) mix->Mix_HaltMusic();
}

void MusicStream::SetVolume(double volume) {
  if (!audioOpen) return;
  mix->Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

std::unique_ptr<SoundStream> SoundStream::Start() {
  if (!audioOpen || streamPlaying) return nullptr;
  std::unique_ptr<SoundStream> stream(new SoundStream);
  mix->Mix_SetPostMix(MixInto, stream.get());
  streamPlaying = true;
  return stream;
}

SoundStream::~SoundStream() {
  // Returns only once the device's thread is out of the hook.
  if (audioOpen) mix->Mix_SetPostMix(nullptr, nullptr);
  streamPlaying = false;
}

void SoundStream::Push(const std::int16_t* samples, std::size_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.insert(queue_.end(), samples, samples + frames * kDeviceChannels);
}

void SoundStream::PushSilence(std::size_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  queue_.insert(queue_.end(), frames * kDeviceChannels, std::int16_t{0});
}

std::size_t SoundStream::QueuedFrames() const {
  std::lock_guard<std::mutex> hold(lock_);
  return queue_.size() / kDeviceChannels;
}

// On the device's thread, after the channels and the music are mixed: adds
// the queued frames, clipped; an empty queue adds nothing.
void SoundStream::MixInto(void* argument, std::uint8_t* output, int bytes) {
  auto* stream = static_cast<SoundStream*>(argument);
  auto* samples = reinterpret_cast<Sint16*>(output);
  const std::size_t count = static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(Sint16);
  std::lock_guard<std::mutex> hold(stream->lock_);
  const std::size_t taken = std::min(count, stream->queue_.size());
  for (std::size_t i = 0; i < taken; ++i) {
    const int sum = samples[i] + stream->queue_[i];
    samples[i] = static_cast<Sint16>(std::clamp(sum, SHRT_MIN, SHRT_MAX));
  }
  stream->queue_.erase(stream->queue_.begin(), stream->queue_.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace ravelin::platform
