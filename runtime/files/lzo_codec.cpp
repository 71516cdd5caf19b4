#include "files/lzo_codec.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <mutex>

namespace ravelin::files {
namespace {

bool LzoReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
  return ready;
}

}  // namespace

bool LzoPack(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint8_t>& packed) {
  if (!LzoReady()) return false;
  // Worst-case growth of LZO1X on incompressible data.
  packed.resize(count + count / 16 + 64 + 3);
  std::vector<std::uint8_t> work(LZO1X_1_MEM_COMPRESS);
  static const std::uint8_t kNothing = 0;
  lzo_uint packedCount = 0;
  int rc = lzo1x_1_compress(count > 0 ? bytes : &kNothing, count, packed.data(), &packedCount,
                            work.data());
  if (rc != LZO_E_OK) return false;
  packed.resize(packedCount);
  return true;
}

bool LzoUnpack(const std::uint8_t* packed, std::size_t packedCount, std::uint8_t* out,
               std::size_t size) {
  if (!LzoReady() || packedCount == 0) return false;
  std::uint8_t scratch = 0;  // an empty entry still has an end marker to decode
  lzo_uint produced = size;
  int rc = lzo1x_decompress_safe(packed, packedCount, size > 0 ? out : &scratch, &produced,
                                 nullptr);
  return rc == LZO_E_OK && produced == size;
}

std::uint64_t LzoMaxUnpackedSize(std::size_t packedCount) {
  // One stream byte extends a match length by at most 255, so no stream can
  // unpack to more than 256 bytes per byte (plus a short first literal run).
  return std::uint64_t{packedCount} * 256 + 256;
}

bool LzoUnpackClaimed(const std::uint8_t* packed, std::size_t packedCount, std::size_t size,
                      std::vector<std::uint8_t>& out) {
  // The ratio bound above cannot tell a liar from a long run of one byte: LZO1X
  // really packs such runs close to 255:1, so 4 MB of stream may honestly hold
  // 1 GB. Instead of trusting the claim with memory, the output gets room for
  // a generous ratio first and twice as much each time the stream overruns it;
  // an overrun proves the stream produces that much, so a lie is refused with
  // at most twice the true output allocated. Each retry unpacks from the
  // start, which for honest data costs at most about twice a single pass.
  constexpr std::size_t kFirstRatio = 8;
  constexpr std::size_t kLeastRoom = std::size_t{1} << 20;
  std::size_t room = std::min(size, std::max(kLeastRoom, packedCount * kFirstRatio));
  for (;;) {
    out.assign(room, 0);  // assign, not resize: nothing of the failed try is copied
    if (!LzoReady() || packedCount == 0) break;
    std::uint8_t scratch = 0;  // an empty entry still has an end marker to decode
    lzo_uint produced = room;
    const int rc = lzo1x_decompress_safe(packed, packedCount, room > 0 ? out.data() : &scratch,
                                         &produced, nullptr);
    if (rc == LZO_E_OK && produced == size) return true;
    if (rc != LZO_E_OUTPUT_OVERRUN || room == size) break;
    room = room > size / 2 ? size : room * 2;
  }
  out.clear();
  out.shrink_to_fit();
  return false;
}

}  // namespace ravelin::files
