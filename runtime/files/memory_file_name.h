// "mem://" names: "mem://" + size + "." + block id, both as "%8x" (lower-case
// hexadecimal, blank-padded to 8 characters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/memory_blocks.h"

namespace ravelin::files {

inline constexpr std::string_view kMemoryNamePrefix = "mem://";

// Whether name starts with "mem://" exactly (case-sensitive).
bool IsMemoryFileName(std::string_view name);
// The name of `size` bytes of block id.
std::string MemoryFileName(std::uint32_t size, MemoryBlockId id);
// Reads size (from character 6) and id (from character 15), each hexadecimal
// after optional blanks; false when either field is missing, malformed or too large.
bool ParseMemoryFileName(std::string_view name, std::uint32_t& size, MemoryBlockId& id);

}  // namespace ravelin::files
