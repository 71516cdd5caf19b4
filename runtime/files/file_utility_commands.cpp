// Single-call file utilities: size, existence, copy, delete, folders and
// path separators.
#include <algorithm>
#include <climits>
#include <string>

#include "files/file_names.h"
#include "files/memory_file_access.h"
#include "files/memory_file_name.h"
#include "files/virtual_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ravelin.h"

namespace {

using ravelin::files::IsMemoryFileName;
using ravelin::files::OpenMemoryFile;
using ravelin::files::TextOf;
using ravelin::files::UsableFileName;
using ravelin::files::VirtualFile;
using ravelin::platform::ProgramFile;

}  // namespace

RtInt FILE_SIZE(const RtString& name) {
  // Cleared so that a caller sees only this call's outcome.
  ravelin::Errors().errorCode = 0;
  const std::string_view text = TextOf(name);
  std::uint64_t size = 0;
  // A memory name reports its block's size; a missing one records the error but still returns 0,
  // because blockSize stays zero.
  if (IsMemoryFileName(text)) {
    std::uint32_t blockSize = 0;
    if (OpenMemoryFile(text, blockSize) == nullptr) ravelin::RecordError(ravelin::kErrorNoSuchFile);
    size = blockSize;
  } else if (!UsableFileName(text) || !ravelin::platform::RegularFileSize(std::string(text), size)) {
    ravelin::RecordError(ravelin::kErrorNoSuchFile);
    return 0;
  }
  // Files of 2 GiB and more would come back negative.
  return static_cast<RtInt>(std::min<std::uint64_t>(size, INT32_MAX));
}

RtInt FILE_EXISTS(const RtString& name) {
  VirtualFile file;
  // A file exists when a read-only open succeeds, so memory names count as well as disk files.
  return file.Open(TextOf(name), VirtualFile::Mode::ReadExisting) ? 1 : 0;
}

RtInt FILE_IS_DIR(const RtString& name) {
  const std::string_view text = TextOf(name);
  return UsableFileName(text) && ravelin::platform::IsDirectory(std::string(text)) ? 1 : 0;
}

void FILE_COPY(const RtString& source, const RtString& destination) {
  ravelin::Errors().errorCode = 0;
  const std::string_view to = TextOf(destination);
  VirtualFile from;
  ProgramFile out;
  // A missing source leaves the destination alone.
  if (!from.Open(TextOf(source), VirtualFile::Mode::ReadExisting) || !UsableFileName(to) || IsMemoryFileName(to) ||
      !out.Open(std::string(to), ProgramFile::Mode::ReplaceAndOpen)) {
    // Reached for an unreadable source, an unusable or memory destination, or a destination that
    // cannot be created.
    ravelin::RecordError(ravelin::kErrorNoSuchFile);
    return;
  }
  constexpr std::size_t kChunk = 4096;
  char buffer[kChunk];
  // Copies in 4096-byte pieces: a 10,000-byte source goes as 4096, 4096 and 1808.
  for (std::uint64_t left = from.Size(); left > 0;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
    if (!from.ReadExact(buffer, count) || out.Write(buffer, count) != count) {
      // An abandoned copy leaves no half file behind, and says so.
      out.Close();
      ravelin::platform::RemoveFile(std::string(to));
      ravelin::RecordError(ravelin::kErrorNoSuchFile);
      return;
    }
    left -= count;
  }
}

RtInt FILE_DELETE(const RtString& name) {
  const std::string_view text = TextOf(name);
  // Memory names are never deleted and give 0.
  return UsableFileName(text) && !IsMemoryFileName(text) &&
                 ravelin::platform::RemoveFile(std::string(text))
             ? 1
             : 0;
}

RtInt DIR_CREATE(const RtString& name) {
  const std::string_view text = TextOf(name);
  return UsableFileName(text) && ravelin::platform::MakeDirectory(std::string(text)) ? 1 : 0;
}

void PATH_TO_SLASHES(RtString& path) {
  // An empty path returns before any buffer is requested; otherwise backslashes become slashes in
  // place, so a\b becomes a/b.
  if (path.Empty()) return;
  char* bytes = path.WritableBuffer(path.Length());
  std::replace(bytes, bytes + path.Length(), '\\', '/');
}
