/*
 * Feeds FFmpeg the caller's byte source through a custom I/O context, picks the best video stream
 * and, when a sound rate is given, an audio stream, and converts decoded frames into RGBA pictures
 * or 16-bit stereo blocks. Open builds a State that owns every FFmpeg object, and the VideoDecoder
 * methods only forward to it. Next hands out frames the decoders already hold, video first, and
 * reads a new packet only when neither has one. After the last packet both decoders are flushed
 * and drained before End. Picture and Sound return State's own buffers, which later conversions
 * overwrite in place.
 */
#include "platform/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstdio>

namespace ravelin::platform {

namespace {
// The AVIOContext's read buffer; once the context exists, ~State frees it through io->buffer
// rather than through this pointer.
constexpr int kIoBufferBytes = 64 * 1024;
// A file whose packets fail this many times in a row is treated as ended:
// damaged data must not keep the player spinning.
constexpr int kMaxConsecutiveErrors = 64;

// Read callback: the source's -1 becomes EIO and its 0 becomes AVERROR_EOF, so the end of the
// bytes reaches FFmpeg as end of file; a negative size becomes a request for 0 bytes.
int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  auto* source = static_cast<VideoByteSource*>(opaque);
  const long long got = source->Read(buffer, static_cast<std::size_t>(std::max(size, 0)));
  if (got < 0) return AVERROR(EIO);
  return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

// Seek callback: AVSEEK_SIZE asks only for the length, answered from Size() without moving. A
// SEEK_END offset is made absolute, so -100 on a 1000-byte source seeks to 900; SEEK_CUR and
// positions outside 0..Size answer EINVAL.
std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence) {
  auto* source = static_cast<VideoByteSource*>(opaque);
  const auto size = static_cast<std::int64_t>(source->Size());
  if ((whence & AVSEEK_SIZE) != 0) return size;
  // FFmpeg asks only from the start or the end (AVSEEK_FORCE may ride along).
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_END:
      offset += size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (offset < 0 || offset > size || !source->Seek(static_cast<std::uint64_t>(offset))) {
    return AVERROR(EINVAL);
  }
  return offset;
}

// avcodec_free_context takes a pointer to the pointer, so the deleter passes the address of its
// own copy.
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Opens the decoder of one stream; null when FFmpeg has none for it.
CodecPtr OpenStreamDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) return nullptr;
  context->thread_count = 0;  // as many as the machine has, as FFmpeg's own tool does
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}
}  // namespace

// Owns every FFmpeg object for one open file, plus the last converted picture and sound; the
// header declares it only by name, so callers see none of FFmpeg's types.
struct VideoDecoder::State {
  std::unique_ptr<VideoByteSource> source;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  CodecPtr video, audio;
  int videoIndex = -1, audioIndex = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  int soundRate = 0;
  int outputWidth = 0, outputHeight = 0;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // The container's start time in seconds, taken off every time stamp so that the first picture
  // lands near 0.
  double originSeconds = 0.0;
  bool inputEnded = false;  // no more packets: the decoders are draining
  bool videoDrained = false, audioDrained = false;
  // Video packets refused and pictures not converted since the last accepted video packet; once
  // past kMaxConsecutiveErrors, Next ends the file.
  int consecutiveErrors = 0;
  VideoPicture picture;
  VideoSound sound;

  // Open returns early at many points and leaves this destructor to release whatever was made so
  // far. The format context is closed before the AVIOContext it reads through.
  ~State() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    video.reset();
    audio.reset();
    avformat_close_input(&format);
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  // A stamp of 90000 in a 1/90000 base with originSeconds 0.5 gives 0.5. A missing stamp gives -1,
  // and callers turn any negative result, including a stamp before the origin, into -1.
  double Seconds(std::int64_t timestamp, AVRational base) const {
    if (timestamp == AV_NOPTS_VALUE) return -1.0;
    return static_cast<double>(timestamp) * av_q2d(base) - originSeconds;
  }

  // Frame sizes are checked on each frame because a frame need not match the stream header checked
  // in Open. sws_getCachedContext keeps the scaler while input size, pixel format and output size
  // stay the same.
  bool ConvertPicture() {
    const int w = frame->width, h = frame->height;
    if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide) return false;
    const int outWidth = outputWidth > 0 ? outputWidth : w;
    const int outHeight = outputHeight > 0 ? outputHeight : h;
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), outWidth, outHeight,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    picture.sourceWidth = w;
    picture.sourceHeight = h;
    picture.width = outWidth;
    picture.height = outHeight;
    // A 640 × 360 output needs 921,600 bytes; with both sides capped at kMaxVideoSide the product
    // fits easily.
    picture.rgba.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    std::uint8_t* planes[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {outWidth * 4, 0, 0, 0};
    // sws_scale answers the number of rows written; anything short of the full height counts as a
    // failure.
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != outHeight) return false;
    const double at = Seconds(frame->best_effort_timestamp, format->streams[videoIndex]->time_base);
    picture.seconds = at >= 0.0 ? at : -1.0;  // no time stamp: the player times it after the one before
    return true;
  }

  // The resampler is built from the first audio frame's layout, format and rate and is reused for
  // later frames without comparing them.
  bool ConvertSound() {
    if (resampler == nullptr) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, soundRate, &frame->ch_layout,
                              static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                              nullptr) < 0 ||
          swr_init(resampler) < 0) {
        // Freed so that the next frame tries to build it afresh.
        swr_free(&resampler);
        return false;
      }
    }
    // An upper bound on the frames this input yields, plus any the resampler holds back; at two
    // int16 per frame, room 1024 needs 2048 entries.
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    if (room <= 0) return false;
    sound.samples.resize(static_cast<std::size_t>(room) * 2);
    auto* out = reinterpret_cast<std::uint8_t*>(sound.samples.data());
    const int made = swr_convert(resampler, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    if (made <= 0) return false;
    // Trimmed to the frames actually made, so Frames() counts only real ones.
    sound.samples.resize(static_cast<std::size_t>(made) * 2);
    const double at = Seconds(frame->best_effort_timestamp, format->streams[audioIndex]->time_base);
    // Without a time stamp the block follows the one before.
    sound.seconds = at >= 0.0 ? at : -1.0;
    return true;
  }

  // One decoded frame from `codec` into `frame`, if it has one ready.
  bool Receive(AVCodecContext* codec, bool& drained) {
    // A missing or drained decoder is skipped, which lets Next treat an absent audio stream as
    // always empty.
    if (codec == nullptr || drained) return false;
    const int result = avcodec_receive_frame(codec, frame);
    // Once the input has ended, a decoder that wants more has nothing more to give.
    if (result == AVERROR_EOF || (result < 0 && inputEnded)) drained = true;
    return result == 0;
  }

  // A failed picture conversion counts toward kMaxConsecutiveErrors; a failed sound block is
  // dropped without counting.
  Step Next() {
    for (;;) {
      if (Receive(video.get(), videoDrained)) {
        const bool ok = ConvertPicture();
        // The pixels are already copied into picture, so the frame's buffers go back to the
        // decoder at once.
        av_frame_unref(frame);
        if (ok) return Step::Picture;
        if (++consecutiveErrors > kMaxConsecutiveErrors) return Step::End;
        continue;
      }
      if (Receive(audio.get(), audioDrained)) {
        const bool ok = ConvertSound();
        av_frame_unref(frame);
        if (ok) return Step::Sound;
        continue;  // a sound block lost is only silence
      }
      if (inputEnded) {
        if (videoDrained && (audio == nullptr || audioDrained)) return Step::End;
        continue;  // draining: the decoders hand out what they held back
      }
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        // The end of the file, or bytes that do not read as packets any more.
        inputEnded = true;
        // A null packet starts draining; the video decoder always exists here, audio only when it
        // was opened.
        avcodec_send_packet(video.get(), nullptr);
        if (audio) avcodec_send_packet(audio.get(), nullptr);
        continue;
      }
      // Packets of any other stream are dropped unread.
      AVCodecContext* target = packet->stream_index == videoIndex   ? video.get()
                               : packet->stream_index == audioIndex ? audio.get()
                                                                    : nullptr;
      if (target != nullptr) {
        const int sent = avcodec_send_packet(target, packet);
        // A refused video packet counts toward the limit, and refused audio packets are ignored.
        // An accepted video packet resets the count, so 64 bad packets followed by one good one
        // never end the file.
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          if (target == video.get() && ++consecutiveErrors > kMaxConsecutiveErrors) {
            av_packet_unref(packet);
            return Step::End;
          }
        } else if (target == video.get()) {
          consecutiveErrors = 0;
        }
      }
      av_packet_unref(packet);
    }
  }
};

// Any early return drops the State, and ~State frees what was made. The State owns the source,
// which io calls back into, and ~State frees io.
std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::unique_ptr<VideoByteSource> source, int soundRate) {
  if (!source) return nullptr;
  // FFmpeg's own messages would go to standard error for every damaged file.
  av_log_set_level(AV_LOG_QUIET);
  auto state = std::make_unique<State>();
  state->source = std::move(source);
  state->soundRate = soundRate;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
  if (buffer == nullptr) return nullptr;
  state->io = avio_alloc_context(buffer, kIoBufferBytes, 0, state->source.get(), ReadPacket, nullptr,
                                 SeekSource);
  // Until avio_alloc_context succeeds the buffer has no owner, so it is freed here.
  if (state->io == nullptr) {
    av_free(buffer);
    return nullptr;
  }
  state->format = avformat_alloc_context();
  if (state->format == nullptr) return nullptr;
  state->format->pb = state->io;
  // With AVFMT_FLAG_CUSTOM_IO, avformat_close_input leaves io open for ~State to free.
  state->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&state->format, nullptr, nullptr, nullptr) < 0) return nullptr;  // frees format
  if (avformat_find_stream_info(state->format, nullptr) < 0) return nullptr;

  state->videoIndex = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (state->videoIndex < 0) return nullptr;
  const AVStream* videoStream = state->format->streams[state->videoIndex];
  const AVCodecParameters* par = videoStream->codecpar;
  // Absurd header sizes are refused before any decoder allocates for them.
  if (par->width <= 0 || par->height <= 0 || par->width > kMaxVideoSide || par->height > kMaxVideoSide) {
    return nullptr;
  }
  state->video = OpenStreamDecoder(videoStream);
  if (!state->video) return nullptr;
  if (soundRate > 0) {
    state->audioIndex =
        av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, state->videoIndex, nullptr, 0);
    if (state->audioIndex >= 0) state->audio = OpenStreamDecoder(state->format->streams[state->audioIndex]);
    if (!state->audio) state->audioIndex = -1;  // the pictures play alone
  }
  // start_time is in AV_TIME_BASE units (microseconds), so 1,400,000 gives an origin of 1.4
  // seconds.
  if (state->format->start_time != AV_NOPTS_VALUE) {
    state->originSeconds = static_cast<double>(state->format->start_time) / AV_TIME_BASE;
  }
  state->packet = av_packet_alloc();
  state->frame = av_frame_alloc();
  if (state->packet == nullptr || state->frame == nullptr) return nullptr;
  // Until the first frame decodes, Picture() reports the header's size with no pixels.
  state->picture.sourceWidth = state->picture.width = par->width;
  state->picture.sourceHeight = state->picture.height = par->height;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

// A side outside 1..kMaxVideoSide sets both sides to 0, the frame's own size; the scaler takes up
// the new size on the next picture.
void VideoDecoder::SetOutputSize(int width, int height) {
  const bool valid = width > 0 && height > 0 && width <= kMaxVideoSide && height <= kMaxVideoSide;
  state_->outputWidth = valid ? width : 0;
  state_->outputHeight = valid ? height : 0;
}
bool VideoDecoder::HasSound() const { return state_->audio != nullptr; }
VideoDecoder::Step VideoDecoder::Next() { return state_->Next(); }
const VideoPicture& VideoDecoder::Picture() const { return state_->picture; }
const VideoSound& VideoDecoder::Sound() const { return state_->sound; }

}  // namespace ravelin::platform
