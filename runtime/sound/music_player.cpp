/*
 * Plays one music stream and restarts it from the start each time its repeat time passes. It also
 * skips volume calls that repeat the last value. Play stops first, so any failure leaves nothing
 * playing. CheckRepeat must be given the same millisecond clock that Play was given.
 */
#include "sound/music_player.h"

#include <cstdint>
#include <vector>

#include "files/resolved_file.h"

namespace ravelin::sound {

namespace {
constexpr double kShortestLengthMs = 500.0;  // shorter or unknown lengths repeat after this
}

double MusicPlayer::NextRepeat(double nowMs) const {
  const double length = stream_->LengthMs();
  // A 200 ms track started at 1000 repeats at 1500, and a 3000 ms one repeats at 4000.
  return nowMs + (length < kShortestLengthMs ? kShortestLengthMs : length);
}

bool MusicPlayer::Play(std::string_view name, bool repeat, double nowMs) {
  Stop();
  fileName_ = name;
  std::vector<std::uint8_t> bytes;
  if (!files::ReadResolvedFile(name, bytes)) return false;
  stream_ = platform::MusicStream::Open(std::move(bytes));
  if (!stream_) return false;
  repeatAtMs_ = repeat ? NextRepeat(nowMs) : 0.0;
  if (!stream_->PlayFromStart()) {
    Stop();
    return false;
  }
  platform::MusicStream::SetVolume(1.0);
  lastVolume_ = 1.0;
  return true;
}

void MusicPlayer::Stop() {
  lastVolume_ = -1.0;
  repeatAtMs_ = 0.0;
  if (stream_) stream_->Halt();
  stream_.reset();
}

void MusicPlayer::SetVolume(double volume) {
  if (volume == lastVolume_) return;
  lastVolume_ = volume;
  if (stream_) platform::MusicStream::SetVolume(volume);
}

void MusicPlayer::CheckRepeat(double nowMs) {
  if (!stream_ || repeatAtMs_ <= 0.0 || nowMs < repeatAtMs_) return;
  repeatAtMs_ = NextRepeat(nowMs);
  stream_->PlayFromStart();
}

}  // namespace ravelin::sound
