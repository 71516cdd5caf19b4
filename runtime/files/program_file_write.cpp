#include "files/program_file_write.h"

#include <string>

#include "files/file_names.h"
#include "files/memory_file_name.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelin::files {

bool WriteProgramFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!UsableFileName(name) || IsMemoryFileName(name)) return false;
  const std::string path(name);
  platform::ProgramFile file;
  if (!file.open(path, platform::ProgramFile::Mode::ReplaceAndOpen)) return false;
  if (file.write(bytes.data(), bytes.size()) == bytes.size()) return true;
  file.close();
  platform::RemoveFile(path);
  return false;
}

}  // namespace ravelin::files
