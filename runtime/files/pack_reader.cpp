/*
 * Reads the resource pack at the end of a carrier file. ReadPackTrailer finds the directory from
 * the last seven bytes. StartPackDirectory and ReadPackEntry then walk the directory entry by
 * entry, resolving each data offset the same way the trailer's offset counts. FindPackEntry uses
 * that walk to pick an entry by name, and UnpackPackEntry reads the entry's size field and stream
 * and hands them to the LZO codec. Every read moves the carrier's position, so each call leaves it
 * where the next one expects.
 */
#include "files/pack_reader.h"

#include <cstring>

#include "files/lzo_codec.h"
#include "files/pack_format.h"
#include "values/ascii_case.h"

namespace ravelin::files {
namespace {

// A signed pack offset turned into a position, or false when outside the carrier.
bool ResolveOffset(std::int32_t offset, bool fromEnd, std::uint64_t carrierSize,
                   std::uint64_t& position) {
  // Example: with a 1000-byte carrier, an offset of -200 from the end gives position 800, while
  // -1200 gives -200 and is refused. A position equal to the size is allowed, leaving room for
  // zero bytes.
  std::int64_t at = fromEnd ? static_cast<std::int64_t>(carrierSize) + offset : offset;
  if (at < 0 || static_cast<std::uint64_t>(at) > carrierSize) return false;
  position = static_cast<std::uint64_t>(at);
  return true;
}

}  // namespace

bool ReadPackTrailer(VirtualFile& carrier, PackTrailer& trailer) {
  char mark[3];
  std::int32_t directoryOffset = 0;
  if (carrier.Size() < pack::kTrailerSize || !carrier.Seek(carrier.Size() - pack::kTrailerSize) ||
      !carrier.ReadExact(mark, sizeof mark) ||
      std::memcmp(mark, pack::kTrailerMark, sizeof mark) != 0 ||
      !carrier.ReadInt32(directoryOffset)) {
    return false;
  }
  trailer.offsetsFromEnd = directoryOffset < 0;
  // A directory offset outside the carrier is caught when the walk starts.
  std::int64_t at = trailer.offsetsFromEnd
                        ? static_cast<std::int64_t>(carrier.Size()) + directoryOffset
                        : directoryOffset;
  // A negative result becomes a position one past the end, so the directory seek fails instead of
  // wrapping to a huge unsigned value.
  trailer.directoryStart = at < 0 ? carrier.Size() + 1 : static_cast<std::uint64_t>(at);
  return true;
}

bool StartPackDirectory(VirtualFile& carrier, const PackTrailer& trailer) {
  return carrier.Seek(trailer.directoryStart);
}

bool ReadPackEntry(VirtualFile& carrier, const PackTrailer& trailer, PackEntry& entry) {
  std::uint8_t nameLength = 0;
  char name[pack::kMaxEntryNameLength];
  std::int32_t storedSize = 0;
  if (!carrier.ReadExact(&nameLength, 1) || nameLength == 0 ||
      !carrier.ReadExact(name, nameLength) || !carrier.ReadInt32(entry.storedOffset) ||
      !carrier.ReadInt32(storedSize)) {
    return false;
  }
  entry.name.assign(name, nameLength);
  // The signed field is read as unsigned, so a negative value becomes large and fails the bound
  // below. That bound subtracts from the size only after ResolveOffset has kept dataStart within
  // it, so the subtraction cannot wrap.
  entry.storedSize = static_cast<std::uint32_t>(storedSize);
  entry.dataInside = ResolveOffset(entry.storedOffset, trailer.offsetsFromEnd, carrier.Size(),
                                   entry.dataStart) &&
                     entry.storedSize <= carrier.Size() - entry.dataStart;
  return true;
}

bool FindPackEntry(VirtualFile& carrier, const PackTrailer& trailer, std::string_view bareName,
                   PackEntry& entry) {
  if (!StartPackDirectory(carrier, trailer)) return false;
  while (ReadPackEntry(carrier, trailer, entry)) {
    // The first match wins, even when its data turns out to be unusable.
    if (EqualIgnoringAsciiCase(entry.name, bareName)) return entry.dataInside;
  }
  return false;
}

bool ReadUnpackedSize(VirtualFile& carrier, const PackEntry& entry, std::uint32_t& size) {
  std::int32_t value = 0;
  if (!entry.dataInside || entry.storedSize < pack::kUnpackedSizeField || !carrier.Seek(entry.dataStart) ||
      !carrier.ReadInt32(value)) {
    return false;
  }
  size = static_cast<std::uint32_t>(value);
  return true;
}

bool UnpackPackEntry(VirtualFile& carrier, const PackEntry& entry, MemoryBlock& bytes) {
  std::uint32_t unpackedSize = 0;
  if (!ReadUnpackedSize(carrier, entry, unpackedSize)) return false;
  // ReadUnpackedSize has checked that storedSize is at least 4, so this cannot wrap. The carrier
  // is left just after the size field, where the stream begins.
  const std::size_t streamSize = entry.storedSize - pack::kUnpackedSizeField;
  if (unpackedSize > LzoMaxUnpackedSize(streamSize)) return false;
  std::vector<std::uint8_t> stream(streamSize);
  if (!carrier.ReadExact(stream.data(), stream.size())) return false;
  return LzoUnpackClaimed(stream.data(), stream.size(), unpackedSize, bytes);
}

}  // namespace ravelin::files
