#include "files/lzo_codec.h"

#include <lzo/lzo1x.h>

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

}  // namespace ravelin::files
