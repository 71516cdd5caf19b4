// libFuzzer target: any bytes as a carrier with a resource pack at its end.
// The reader must fail cleanly on everything that is not a sound pack.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/memory_file_name.h"
#include "files/pack_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravelin::files;
  MemoryBlockId id = RegisterMemoryBlock(MemoryBlock(data, data + size));
  VirtualFile carrier;
  PackTrailer trailer;
  if (carrier.Open(MemoryFileName(static_cast<std::uint32_t>(size), id)) &&
      ReadPackTrailer(carrier, trailer) && StartPackDirectory(carrier, trailer)) {
    // Walk the directory first: unpacking moves the read position away from it.
    std::vector<PackEntry> entries;
    PackEntry entry;
    while (entries.size() < 32 && ReadPackEntry(carrier, trailer, entry)) entries.push_back(entry);
    for (const PackEntry& e : entries) {
      MemoryBlock bytes;
      UnpackPackEntry(carrier, e, bytes);
    }
    PackEntry found;
    FindPackEntry(carrier, trailer, "ground.png", found);
  }
  carrier.Close();
  ReleaseMemoryBlock(id);
  return 0;
}
