#include "sound/wav_reader.h"

#include <cstring>

namespace ravelin::sound {

namespace {
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Walks the chunks after the 12-byte header. Chunks are skipped by their
// length as written (no padding byte is assumed after odd lengths).
class ChunkCursor {
 public:
  explicit ChunkCursor(std::span<const std::uint8_t> file) : file_(file), position_(12) {}

  // Moves to the next chunk called `id`, skipping every other one; false
  // when the file ends first or a chunk claims more bytes than are left.
  bool Find(const char* id, std::size_t& bodyOffset, std::size_t& bodyLength) {
    for (;;) {
      if (file_.size() - position_ < 8) return false;
      const std::uint8_t* header = file_.data() + position_;
      const std::uint32_t length = U32(header + 4);
      position_ += 8;
      if (length > file_.size() - position_) return false;
      if (std::memcmp(header, id, 4) == 0) {
        bodyOffset = position_;
        bodyLength = length;
        position_ += length;
        return true;
      }
      position_ += length;
    }
  }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t position_;
};
}  // namespace

std::optional<WavLayout> ReadWavLayout(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  ChunkCursor chunks(file);
  std::size_t offset = 0, length = 0;
  if (!chunks.Find("fmt ", offset, length) || length < 16) return std::nullopt;
  const std::uint8_t* fmt = file.data() + offset;
  WavLayout layout;
  layout.formatTag = U16(fmt);
  layout.fileChannels = U16(fmt + 2);
  const std::uint32_t rate = U32(fmt + 4);
  layout.blockAlign = U16(fmt + 12);
  layout.bitsPerSample = U16(fmt + 14);
  layout.channels = layout.fileChannels > 1 ? 2 : 1;
  if (layout.fileChannels == 0 || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)) {
    return std::nullopt;
  }
  if (layout.blockAlign != layout.channels * layout.bitsPerSample / 8) return std::nullopt;
  if (rate < kMinRate || rate > kMaxRate) return std::nullopt;
  layout.samplesPerSecond = static_cast<int>(rate);
  if (!chunks.Find("data", offset, length)) return std::nullopt;
  layout.dataOffset = offset;
  layout.dataBytes = length - length % static_cast<std::size_t>(layout.blockAlign);
  if (layout.dataBytes == 0) return std::nullopt;
  return layout;
}

}  // namespace ravelin::sound
