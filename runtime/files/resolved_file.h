// Loaders that decode whole files (pictures, sounds, objects) read them here:
// the name goes through the general resolver, so disk, pack and memory files
// all arrive the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ravelin::files {

// Whether the general resolver finds the name.
bool ResolvedFileExists(std::string_view name);

// Reads the whole file; false when it cannot be found, read, or is larger than maxBytes.
bool ReadResolvedFile(std::string_view name, std::vector<std::uint8_t>& bytes,
                      std::size_t maxBytes = 512u * 1024 * 1024);

}  // namespace ravelin::files
