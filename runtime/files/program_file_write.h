// Writing a whole file the program names in one go (saved pictures).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ravelin::files {

// Makes the bytes the whole contents of the named disk file: a file of that
// name is removed and a new one written ("\" and "/" both separate folders).
// A failed write leaves no partial file. "mem://" names are refused: those
// name blocks the runtime made, which a program cannot create by writing.
bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace ravelin::files
