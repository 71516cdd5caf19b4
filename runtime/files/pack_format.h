// The resource pack appended to a carrier file (usually the executable).
// Shared by the runtime's reader and the pack tool, so both agree byte for byte.
//
//   entry data   per entry: u32 unpacked size U, then an LZO1X stream of U bytes
//   directory    per entry: u8 name length L (0 ends it), L name bytes,
//                i32 data offset, u32 stored size S (4 + stream length)
//   trailer      "zuR", then i32 directory offset; the last 7 bytes of the file
//
// Offsets are signed: >= 0 counts from the start of the file, < 0 from its end.
// Entry offsets count the same way as the directory offset. Integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ravelin::files::pack {

inline constexpr char kTrailerMark[3] = {'z', 'u', 'R'};
inline constexpr std::size_t kTrailerSize = 7;         // mark + directory offset
inline constexpr std::size_t kMaxEntryNameLength = 255;  // the length is one byte
inline constexpr std::size_t kUnpackedSizeField = 4;   // leads every entry's data

inline void WriteLe32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace ravelin::files::pack
