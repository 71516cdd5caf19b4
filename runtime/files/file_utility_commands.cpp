// Single-call file utilities: size, existence, copy, delete, folders and
// path separators.
#include <algorithm>
#include <climits>
#include <string>

#include "files/file_names.h"
#include "files/memory_file_access.h"
#include "files/memory_file_name.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "ravelin.h"

namespace {

using ravelin::files::IsMemoryFileName;
using ravelin::files::OpenMemoryFile;
using ravelin::files::TextOf;
using ravelin::files::UsableFileName;
using ravelin::platform::ProgramFile;

// Where a copy takes its bytes from: a live memory block or a disk file.
class CopySource {
 public:
  bool open(std::string_view name) {
    if (IsMemoryFileName(name)) {
      std::uint32_t size = 0;
      block_ = OpenMemoryFile(name, size);
      size_ = size;
      return block_ != nullptr;
    }
    if (!UsableFileName(name) || !file_.open(std::string(name), ProgramFile::Mode::ReadExisting)) {
      return false;
    }
    size_ = file_.size();
    return true;
  }
  std::uint64_t size() const { return size_; }
  // Exactly count bytes or false.
  bool read(char* buffer, std::size_t count) {
    if (block_ == nullptr) return file_.read(buffer, count) == count;
    std::copy_n(block_->data() + offset_, count, buffer);
    offset_ += count;
    return true;
  }

 private:
  ProgramFile file_;
  std::shared_ptr<const ravelin::files::MemoryBlock> block_;
  std::uint64_t size_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace

RtInt FILE_SIZE(const RtString& name) {
  ravelin::Errors().errorCode = 0;
  const std::string_view text = TextOf(name);
  std::uint64_t size = 0;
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
  const std::string_view text = TextOf(name);
  if (IsMemoryFileName(text)) {
    std::uint32_t size = 0;
    return OpenMemoryFile(text, size) != nullptr ? 1 : 0;
  }
  ProgramFile file;
  return UsableFileName(text) && file.open(std::string(text), ProgramFile::Mode::ReadExisting) ? 1 : 0;
}

RtInt FILE_IS_DIR(const RtString& name) {
  const std::string_view text = TextOf(name);
  return UsableFileName(text) && ravelin::platform::IsDirectory(std::string(text)) ? 1 : 0;
}

void FILE_COPY(const RtString& source, const RtString& destination) {
  ravelin::Errors().errorCode = 0;
  const std::string_view to = TextOf(destination);
  CopySource from;
  ProgramFile out;
  // A missing source leaves the destination alone.
  if (!from.open(TextOf(source)) || !UsableFileName(to) || IsMemoryFileName(to) ||
      !out.open(std::string(to), ProgramFile::Mode::ReplaceAndOpen)) {
    ravelin::RecordError(ravelin::kErrorNoSuchFile);
    return;
  }
  constexpr std::size_t kChunk = 4096;
  char buffer[kChunk];
  for (std::uint64_t left = from.size(); left > 0;) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
    if (!from.read(buffer, count) || out.write(buffer, count) != count) {
      // An abandoned copy leaves no half file behind, and says so.
      out.close();
      ravelin::platform::RemoveFile(std::string(to));
      ravelin::RecordError(ravelin::kErrorNoSuchFile);
      return;
    }
    left -= count;
  }
}

RtInt FILE_DELETE(const RtString& name) {
  const std::string_view text = TextOf(name);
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
  if (path.Empty()) return;
  char* bytes = path.WritableBuffer(path.Length());
  std::replace(bytes, bytes + path.Length(), '\\', '/');
}
