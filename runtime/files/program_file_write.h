// Writing a whole file the program names: in one go (saved pictures and
// objects) or piece by piece (a fetched body), the new contents replacing the
// old in one step either way.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/files.h"

namespace ravelin::files {

// Makes the bytes the whole contents of the named disk file ("\" and "/" both
// separate folders). The new contents replace the old in one step, so a failed
// write leaves the old file as it was and no partial one. "mem://" names are refused: those
// name blocks the runtime made, which a program cannot create by writing.
bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes);

// Starts replacing the named disk file with contents written piece by piece;
// nothing changes until the replacement is committed. Refuses what
// WriteProgramFile refuses, and a name that stands for a folder or a device.
bool BeginProgramFileReplacement(std::string_view name, platform::FileReplacement& replacement);

}  // namespace ravelin::files
