#include "files/program_file_write.h"

#include <string>

#include "files/file_names.h"
#include "files/memory_file_name.h"
#include "platform/files.h"

namespace ravelin::files {

bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!UsableFileName(name) || IsMemoryFileName(name)) return false;
  return platform::ReplaceFileContents(std::string(name), bytes.data(), bytes.size());
}

}  // namespace ravelin::files
