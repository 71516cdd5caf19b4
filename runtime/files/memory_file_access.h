// Opening "mem://" names for the program's own file commands: a name reaches
// its block only while the block is registered, and never more bytes than
// the block holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "files/memory_blocks.h"

namespace ravelin::files {

// The live block a "mem://" name denotes, with the size the name gives it;
// null for a malformed name, a released block or a size beyond the block.
std::shared_ptr<MemoryBlock> OpenMemoryFile(std::string_view name, std::uint32_t& size);

// Appends bytes at the end of the live block a "mem://" name denotes. Readers
// already holding the block keep seeing the size their name gave them; a name
// of the new size reaches the appended bytes. False when the block is not live.
bool AppendToMemoryFile(std::string_view name, const void* bytes, std::size_t count);

}  // namespace ravelin::files
