// The ".kvx" object file: constants of the binary encoding, what a load can
// fail with, and the little-endian cursor the binary reader walks it with.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

#include "gfx3d/mesh_object.h"

namespace ravelin::gfx3d {

inline constexpr std::uint32_t kKvxMagic = 0x00C6B317u;
inline constexpr double kKvxOldestVersion = 1.02;
inline constexpr double kKvxNewestVersion = 2.0;  // also the version written
// Bytes of one vertex after the frame's vertex count.
inline constexpr std::size_t kKvxVertexBytes = 14;     // 2.0: x, y, z floats, normal, colour index
inline constexpr std::size_t kKvxOldVertexBytes = 5;   // older: x, y, z, normal, colour index bytes
inline constexpr std::size_t kKvxOldFrameScaleBytes = 24;  // older: offset and scale, three floats each

enum class LoadFailure {
  None,
  Read,     // missing, cut short, a count or index that does not fit: "# read error"
  Memory,   // the object would not fit in memory: "# malloc error"
  Version,  // a version outside what is read: "Wrong .kvx version." first
};

// Runs a reader over an emptied object: a failure (a failed allocation
// included) leaves it empty, a success marks it loaded.
template <typename Read>
LoadFailure ReadInto(MeshObject& object, Read read) {
  object.Clear();
  LoadFailure failure;
  try {
    failure = read();
  } catch (const std::bad_alloc&) {
    failure = LoadFailure::Memory;
  }
  if (failure != LoadFailure::None) {
    object.Clear();
    return failure;
  }
  object.loaded = true;
  return LoadFailure::None;
}

// Reads little-endian values from a byte span; every read checks what is left.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - at_; }
  const std::uint8_t* Here() const { return bytes_.data() + at_; }
  bool Skip(std::size_t count) {
    if (count > Left()) return false;
    at_ += count;
    return true;
  }
  bool U32(std::uint32_t& value) { return Raw(&value, 4); }
  bool F32(float& value) { return Raw(&value, 4); }
  bool F64(double& value) { return Raw(&value, 8); }

 private:
  static_assert(std::endian::native == std::endian::little, "file values are little-endian");
  bool Raw(void* value, std::size_t count) {
    if (count > Left()) return false;
    std::memcpy(value, Here(), count);
    at_ += count;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace ravelin::gfx3d
