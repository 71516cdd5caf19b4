#include "sound/video_player.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "files/resolver.h"
#include "files/virtual_file.h"
#include "platform/audio.h"

namespace ravelin::sound {

namespace {
// Sound further than this from where the pictures are is cut or padded.
constexpr double kSoundSlackSeconds = 0.03;
// Sound queued ahead of the pictures, silence included, is held to this: a
// track may start later than the pictures, but a time stamp further ahead is
// damage, not that much silence to keep in memory.
constexpr double kLongestQueueSeconds = 10.0;
// A jump in the file's time stamps (damage, or recordings joined) is a time
// more than this past the furthest either stream has reached, or this far
// back from its own stream's last one. That stream's clock then carries on
// from where it was, so the file neither holds a picture nor races. A picture
// may still stay longer on purpose while the sound track goes on (it reaches
// past the gap, so the gap is no jump); a longer gap with nothing in it, a
// still picture with no sound, is taken for a jump and closed.
constexpr double kLongestGapSeconds = 1.0;
constexpr double kDefaultPictureSeconds = 1.0 / 25.0;

// The decoder reads disk files and memory blocks alike through VirtualFile.
class VirtualFileSource final : public platform::VideoByteSource {
 public:
  bool Open(const std::string& name) { return file_.Open(name); }
  long long Read(std::uint8_t* buffer, std::size_t count) override {
    const std::uint64_t left = file_.Size() - std::min(file_.Position(), file_.Size());
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(count, left));
    if (take == 0) return 0;
    return file_.ReadExact(buffer, take) ? static_cast<long long>(take) : -1;
  }
  bool Seek(std::uint64_t offset) override { return file_.Seek(offset); }
  std::uint64_t Size() const override { return file_.Size(); }

 private:
  files::VirtualFile file_;
};

std::unique_ptr<platform::VideoDecoder> OpenDecoder(const std::string& name, bool withSound) {
  auto source = std::make_unique<VirtualFileSource>();
  if (!source->Open(name)) return nullptr;
  return platform::VideoDecoder::Open(std::move(source), withSound ? platform::kDeviceRate : 0);
}

double NowSeconds() { return TIMER_RAW_MS() / 1000.0; }

// One pass through the file, on a clock that starts with its first picture.
class Pass {
 public:
  Pass(std::unique_ptr<platform::VideoDecoder> decoder, platform::SoundStream* stream)
      : decoder_(std::move(decoder)), stream_(stream) {}

  // Decodes the first picture and hands it to the host; sound before it
  // waits for the clock. False when no picture decodes.
  bool Prime(VideoHost& host) {
    for (;;) {
      switch (decoder_->Next()) {
        case platform::VideoDecoder::Step::Picture:
          NotePicture();
          host.ShowPicture(decoder_->Picture());
          ++shown_;
          return true;
        case platform::VideoDecoder::Step::Sound:
          NoteSound();
          if (stream_ != nullptr && earlyFrames_ < kLongestQueueSeconds * platform::kDeviceRate) {
            early_.push_back(decoder_->Sound());
            earlyFrames_ += static_cast<double>(decoder_->Sound().Frames());
          }
          break;
        case platform::VideoDecoder::Step::End:
          return false;
      }
    }
  }

  void StartClock() {
    originSeconds_ = NowSeconds() - pendingDue_;
    for (const platform::VideoSound& block : early_) Feed(block, pendingDue_);
    early_.clear();
  }

  // Shows every picture that is due by now, feeding the sound decoded on the
  // way; false once the file is used up and its last picture and sound are over.
  bool CatchUp(VideoHost& host) {
    const double now = NowSeconds() - originSeconds_;
    for (;;) {
      if (pending_) {
        if (pendingDue_ > now) return true;
        host.ShowPicture(decoder_->Picture());
        ++shown_;
        pending_ = false;
      }
      if (ended_) return now < endSeconds_;
      switch (decoder_->Next()) {
        case platform::VideoDecoder::Step::Picture:
          NotePicture();
          pending_ = true;
          break;
        case platform::VideoDecoder::Step::Sound:
          NoteSound();
          Feed(decoder_->Sound(), now);
          break;
        case platform::VideoDecoder::Step::End:
          ended_ = true;
          break;
      }
    }
  }

  const platform::VideoPicture& Picture() const { return decoder_->Picture(); }
  // The rectangle the pictures are drawn into: later ones are converted to its size.
  VideoRect FitTo(int clientWidth, int clientHeight) {
    const platform::VideoPicture& shown = decoder_->Picture();
    const VideoRect rect = FitPicture(shown.sourceWidth, shown.sourceHeight, clientWidth, clientHeight);
    decoder_->SetOutputSize(rect.width, rect.height);
    return rect;
  }
  long Shown() const { return shown_; }  // pictures handed to the host so far

 private:
  // Whether a stream's next time is a jump, `expected` being where that
  // stream would go on from.
  bool IsJump(double at, double expected) const {
    return at > reachedSeconds_ + kLongestGapSeconds || at < expected - kLongestGapSeconds;
  }

  // When the picture just decoded is due, on the pass's clock.
  void NotePicture() {
    const double stamped = decoder_->Picture().seconds;
    const double next = std::max(lastPictureSeconds_, 0.0) + pictureSeconds_;
    double at = stamped < 0.0 ? next : stamped + pictureShiftSeconds_;
    if (lastPictureSeconds_ >= 0.0 && IsJump(at, next)) {
      pictureShiftSeconds_ += next - at;
      at = next;
    }
    // The usual step between pictures; a long still does not change it.
    const double step = at - lastPictureSeconds_;
    if (lastPictureSeconds_ >= 0.0 && step > 0.0 && step <= kLongestGapSeconds) pictureSeconds_ = step;
    lastPictureSeconds_ = at;
    pendingDue_ = at;
    picturesEndSeconds_ = std::max(picturesEndSeconds_, at + pictureSeconds_);
    reachedSeconds_ = std::max(reachedSeconds_, picturesEndSeconds_);
    endSeconds_ = std::max(endSeconds_, picturesEndSeconds_);
  }

  // Sound lasting past the last picture keeps the pass going, within reason.
  void NoteSound() {
    const platform::VideoSound& block = decoder_->Sound();
    if (block.seconds < 0.0) return;
    double start = block.seconds + soundShiftSeconds_;
    if (soundEndSeconds_ >= 0.0 && IsJump(start, soundEndSeconds_)) {
      soundShiftSeconds_ += soundEndSeconds_ - start;
      start = soundEndSeconds_;
    }
    soundEndSeconds_ = start + static_cast<double>(block.Frames()) / platform::kDeviceRate;
    reachedSeconds_ = std::max(reachedSeconds_, soundEndSeconds_);
    endSeconds_ = std::max(endSeconds_, std::min(soundEndSeconds_, picturesEndSeconds_ + kLongestQueueSeconds));
  }

  // Queues a block so that it is heard when the pictures reach its time:
  // silence before one that comes early, its start cut from one that is late.
  void Feed(const platform::VideoSound& block, double now) {
    if (stream_ == nullptr || block.Frames() == 0) return;
    const double rate = platform::kDeviceRate;
    const double queued = static_cast<double>(stream_->QueuedFrames()) / rate;
    if (queued > kLongestQueueSeconds) return;
    const double heardAt = now + queued;
    const double gap = block.seconds < 0.0 ? 0.0 : block.seconds + soundShiftSeconds_ - heardAt;
    std::size_t skip = 0;
    if (gap > kSoundSlackSeconds) {
      stream_->PushSilence(static_cast<std::size_t>(std::min(gap, kLongestQueueSeconds - queued) * rate));
    } else if (gap < -kSoundSlackSeconds) {
      skip = std::min(block.Frames(), static_cast<std::size_t>(-gap * rate));
    }
    stream_->Push(block.samples.data() + skip * 2, block.Frames() - skip);
  }

  std::unique_ptr<platform::VideoDecoder> decoder_;
  platform::SoundStream* stream_;
  std::vector<platform::VideoSound> early_;
  double earlyFrames_ = 0.0;
  double originSeconds_ = 0.0;
  // Added to each stream's times in the file: its jumps taken out.
  double pictureShiftSeconds_ = 0.0;
  double soundShiftSeconds_ = 0.0;
  double pendingDue_ = 0.0;  // when the decoder's picture is due
  double picturesEndSeconds_ = 0.0;
  double lastPictureSeconds_ = -1.0;
  double soundEndSeconds_ = -1.0;  // where the sound track goes on from; below 0 before its first block
  double reachedSeconds_ = 0.0;    // the furthest time either stream has reached
  double pictureSeconds_ = kDefaultPictureSeconds;
  double endSeconds_ = 0.0;
  long shown_ = 0;
  bool pending_ = false;  // the decoder holds a picture not shown yet
  bool ended_ = false;
};
}  // namespace

VideoRect FitPicture(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return {};
  const double scale = std::min(static_cast<double>(clientWidth) / pictureWidth,
                                static_cast<double>(clientHeight) / pictureHeight);
  VideoRect rect;
  rect.width = static_cast<int>(pictureWidth * scale);
  rect.height = static_cast<int>(pictureHeight * scale);
  rect.x = (clientWidth - rect.width) / 2;
  rect.y = (clientHeight - rect.height) / 2;
  return rect;
}

RtInt PlayVideo(std::string_view name, bool loop, bool withSound, VideoHost& host) {
  int clientWidth = 0, clientHeight = 0;
  if (name.empty() || name.size() > files::kMaxNameLength || !host.ClientSize(clientWidth, clientHeight)) {
    return kVideoNotPlayable;
  }
  // A pack entry becomes a file of its own, kept until the next lookup.
  const files::ResolveResult resolved = files::PlayerResolver().Resolve(name, false);
  if (!resolved.found) return kVideoNotPlayable;
  std::unique_ptr<platform::VideoDecoder> decoder = OpenDecoder(resolved.name, withSound);
  if (!decoder) return kVideoNotPlayable;
  // Without a sound track, or with the device's hook taken, the pictures play alone.
  std::unique_ptr<platform::SoundStream> stream =
      decoder->HasSound() ? platform::SoundStream::Start() : nullptr;
  auto pass = std::make_unique<Pass>(std::move(decoder), stream.get());
  pass->FitTo(clientWidth, clientHeight);  // the file's size is known before its first picture
  if (!pass->Prime(host)) {
    host.Finish();
    return kVideoNotPlayable;
  }
  // The key or button that started the video must not end it at once. Events
  // are taken first, so a key that went down since the last frame counts as held.
  host.Service();
  while (host.InputHeld()) {
    host.Service();
    host.Present(pass->FitTo(clientWidth, clientHeight));
  }
  pass->StartClock();
  // Frames are drawn only when they would show something new: a video of 30
  // pictures a second in a 60 fps program draws half as often, and on a
  // software rasteriser drawing costs more than decoding.
  long presented = -1;
  VideoRect presentedRect;
  while (!host.InputHeld()) {
    host.Service();
    if (!pass->CatchUp(host)) {
      if (!loop) break;
      decoder = OpenDecoder(resolved.name, withSound);
      if (!decoder) break;
      pass = std::make_unique<Pass>(std::move(decoder), stream.get());
      pass->FitTo(clientWidth, clientHeight);
      presented = -1;
      if (!pass->Prime(host)) break;
      pass->StartClock();
    }
    host.ClientSize(clientWidth, clientHeight);  // a full-screen switch may have changed it
    const VideoRect rect = pass->FitTo(clientWidth, clientHeight);
    if (pass->Shown() == presented && rect == presentedRect) {
      host.Idle();
      continue;
    }
    host.Present(rect);
    presented = pass->Shown();
    presentedRect = rect;
  }
  stream.reset();
  host.Finish();
  return kVideoPlayed;
}

}  // namespace ravelin::sound
