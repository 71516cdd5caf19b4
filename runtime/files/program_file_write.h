// Writing a whole file the program names in one go (saved pictures and objects).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ravelin::files {

// Makes the bytes the whole contents of the named disk file ("\" and "/" both
// separate folders). The new contents replace the old in one step, so a failed
// write leaves the old file as it was and no partial one. "mem://" names are refused: those
// name blocks the runtime made, which a program cannot create by writing.
bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace ravelin::files
