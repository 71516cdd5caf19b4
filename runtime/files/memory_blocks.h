// The process-wide registry of live memory blocks. A "mem://" name carries a
// block's registry id, never an address, so a name can only ever reach a
// block that is still registered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ravelin::files {

using MemoryBlock = std::vector<std::uint8_t>;
using MemoryBlockId = std::uint32_t;  // 0 is never a live block

// Registers bytes as a live block and returns its id. Ids are handed out in
// sequence, so a released id does not come back for a long time.
MemoryBlockId RegisterMemoryBlock(MemoryBlock bytes);
// The live block of id, or null. A holder keeps the bytes valid after a release.
std::shared_ptr<MemoryBlock> FindMemoryBlock(MemoryBlockId id);
// Ends the block's registration; false when id was not live.
bool ReleaseMemoryBlock(MemoryBlockId id);

}  // namespace ravelin::files
