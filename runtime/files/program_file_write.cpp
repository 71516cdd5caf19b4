/*
 * Checks a name the program gave and writes the file through platform::FileReplacement, either in
 * one call or through a replacement the caller writes to and commits.
 */
#include "files/program_file_write.h"

#include <string>

#include "files/file_names.h"
#include "files/memory_file_name.h"

namespace ravelin::files {

bool BeginProgramFileReplacement(std::string_view name, platform::FileReplacement& replacement) {
  // Memory names are refused before anything touches the disk.
  if (!UsableFileName(name) || IsMemoryFileName(name)) return false;
  return replacement.Begin(std::string(name));
}

bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  platform::FileReplacement replacement;
  // If Begin or Write fails, Commit is never reached.
  return BeginProgramFileReplacement(name, replacement) &&
         replacement.Write(bytes.data(), bytes.size()) && replacement.Commit();
}

}  // namespace ravelin::files
