#include "files/memory_file_access.h"

#include <limits>

#include "files/memory_file_name.h"

namespace ravelin::files {

std::shared_ptr<MemoryBlock> OpenMemoryFile(std::string_view name, std::uint32_t& size) {
  MemoryBlockId id = 0;
  size = 0;
  if (!ParseMemoryFileName(name, size, id)) return nullptr;
  std::shared_ptr<MemoryBlock> block = FindMemoryBlock(id);
  // A name claiming more bytes than the block holds is refused, and size is reset to 0 so the
  // caller never sees the claim.
  if (block == nullptr || size > block->size()) {
    size = 0;
    return nullptr;
  }
  return block;
}

bool AppendToMemoryFile(std::string_view name, const void* bytes, std::size_t count) {
  std::uint32_t size = 0;
  std::shared_ptr<MemoryBlock> block = OpenMemoryFile(name, size);
  // Names carry 32-bit sizes: a block must stay nameable as a whole.
  if (block == nullptr || count > std::numeric_limits<std::uint32_t>::max() - block->size()) {
    return false;
  }
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  block->insert(block->end(), in, in + count);
  return true;
}

}  // namespace ravelin::files
