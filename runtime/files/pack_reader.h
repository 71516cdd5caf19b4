// Reads the resource pack at the end of a carrier opened as a VirtualFile.
// Every offset and size is checked against the carrier before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/memory_blocks.h"
#include "files/virtual_file.h"

namespace ravelin::files {

// Where the directory lies and how its offsets count.
struct PackTrailer {
  std::uint64_t directoryStart = 0;
  bool offsetsFromEnd = false;
};

struct PackEntry {
  std::string name;
  std::int32_t storedOffset = 0;  // as written in the directory
  std::uint64_t dataStart = 0;    // resolved against the carrier's size
  std::uint32_t storedSize = 0;   // S: unpacked-size field plus the LZO stream
  bool dataInside = false;        // whether all S bytes lie inside the carrier
};

// Reads the 7-byte trailer; false when the carrier has no "zuR" mark (or is too short).
bool ReadPackTrailer(VirtualFile& carrier, PackTrailer& trailer);
// Seeks to the first directory entry; false when it lies outside the carrier.
bool StartPackDirectory(VirtualFile& carrier, const PackTrailer& trailer);
// The next directory entry; false at the end mark or on a read failure.
bool ReadPackEntry(VirtualFile& carrier, const PackTrailer& trailer, PackEntry& entry);
// Walks the directory for bareName (case-insensitive, first match wins);
// false when there is none or the match's data lies outside the carrier.
bool FindPackEntry(VirtualFile& carrier, const PackTrailer& trailer, std::string_view bareName,
                   PackEntry& entry);
// The unpacked size U stored in front of the entry's stream.
bool ReadUnpackedSize(VirtualFile& carrier, const PackEntry& entry, std::uint32_t& size);
// Reads and unpacks the entry; false for a damaged or lying stream.
bool UnpackPackEntry(VirtualFile& carrier, const PackEntry& entry, MemoryBlock& bytes);

}  // namespace ravelin::files
