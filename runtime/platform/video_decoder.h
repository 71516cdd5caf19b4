// Video files decoded with FFmpeg: pictures as RGBA rows, the sound track as
// 16-bit stereo PCM at the rate asked for. The bytes come from a source the
// caller supplies, so disk files and memory blocks are read alike and no name
// ever reaches FFmpeg's own protocols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ravelin::platform {

// Where the decoder reads the file's bytes from.
class VideoByteSource {
 public:
  virtual ~VideoByteSource() = default;
  // Up to `count` bytes from the current position; 0 at the end, -1 on failure.
  virtual long long Read(std::uint8_t* buffer, std::size_t count) = 0;
  virtual bool Seek(std::uint64_t offset) = 0;  // from the start; false past the end
  virtual std::uint64_t Size() const = 0;
};

struct VideoPicture {
  int sourceWidth = 0, sourceHeight = 0;  // the picture's size in the file
  int width = 0, height = 0;              // as converted: the output size asked for
  std::vector<std::uint8_t> rgba;         // width × height × 4 bytes, top row first
  double seconds = 0.0;            // when it is shown, from the file's first picture
};

struct VideoSound {
  std::vector<std::int16_t> samples;  // interleaved left, right
  double seconds = 0.0;               // when its first frame is heard, on the pictures' clock
  std::size_t Frames() const { return samples.size() / 2; }
};

// Pictures larger than this on either side are refused: beyond any texture
// the renderer can make, and a hostile header could ask for gigabytes.
inline constexpr int kMaxVideoSide = 8192;

class VideoDecoder {
 public:
  // Null when the bytes hold no video stream FFmpeg can decode. soundRate 0
  // leaves the sound track alone.
  static std::unique_ptr<VideoDecoder> Open(std::unique_ptr<VideoByteSource> source, int soundRate);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool HasSound() const;
  // Later pictures are scaled to this size while they are converted (0 × 0:
  // their own size): cheaper than stretching them when they are drawn.
  void SetOutputSize(int width, int height);

  enum class Step { Picture, Sound, End };
  // Decodes until the next picture or block of sound is ready. End once the
  // file is used up, or when it is so damaged that nothing more decodes.
  Step Next();
  const VideoPicture& Picture() const;  // the last Picture step's picture
  const VideoSound& Sound() const;      // the last Sound step's block

  struct State;

 private:
  explicit VideoDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace ravelin::platform
