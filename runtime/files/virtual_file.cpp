#include "files/virtual_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/file_names.h"
#include "files/memory_file_access.h"
#include "files/memory_file_name.h"

namespace ravelin::files {

bool VirtualFile::Open(std::string_view name) {
  if (!UsableFileName(name) || name.size() > kMaxNameLength) {
    Close();
    return false;
  }
  return Open(name, Mode::ReadExisting);
}

bool VirtualFile::Open(std::string_view name, Mode mode) {
  Close();
  if (IsMemoryFileName(name)) {
    if (mode != Mode::ReadExisting) return false;  // memory files are never written
    std::uint32_t size = 0;
    memory_ = OpenMemoryFile(name, size);
    size_ = size;  // 0 when the name reaches no block
    return memory_ != nullptr;
  }
  if (!UsableFileName(name) || !file_.Open(std::string(name), mode)) return false;
  size_ = file_.Size();
  return true;
}

void VirtualFile::Close() {
  file_.Close();
  memory_.reset();
  size_ = 0;
  position_ = 0;
}

std::size_t VirtualFile::ReadSome(void* buffer, std::size_t count) {
  std::size_t got = 0;
  if (IsMemory()) {
    if (position_ < size_) {
      got = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
      // An empty read may come with no buffer at all (an empty vector's data()).
      if (got > 0) std::memcpy(buffer, memory_->data() + position_, got);
    }
  } else {
    got = file_.Read(buffer, count);
  }
  // The position follows what really arrived, so it never runs ahead of the file.
  position_ += got;
  return got;
}

bool VirtualFile::Read(void* buffer, std::size_t count) {
  if (IsMemory()) {
    if (position_ > size_) return false;
    ReadSome(buffer, count);
    return true;
  }
  return IsDisk() && ReadSome(buffer, count) == count;
}

bool VirtualFile::ReadExact(void* buffer, std::size_t count) {
  if (IsMemory() && (position_ > size_ || count > size_ - position_)) return false;
  return Read(buffer, count);
}

bool VirtualFile::ReadInt32(std::int32_t& value) {
  std::uint8_t bytes[4] = {};
  value = 0;
  if (!ReadExact(bytes, sizeof bytes)) return false;
  value = static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                    std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
  return true;
}

bool VirtualFile::Seek(std::uint64_t offset) {
  if (!IsOpen() || offset > size_) return false;
  if (IsDisk() && !file_.Seek(static_cast<std::int64_t>(offset), Origin::Start)) return false;
  position_ = offset;
  return true;
}

bool VirtualFile::Move(std::int64_t offset, Origin origin) {
  if (!IsOpen()) return false;
  const std::int64_t from = origin == Origin::Start     ? 0
                            : origin == Origin::Current ? static_cast<std::int64_t>(position_)
                                                        : static_cast<std::int64_t>(size_);
  const std::int64_t target = from + offset;
  if (IsMemory()) {
    // Reads copy from the block at the position: it must never lie before it.
    if (target < 0) return false;
  } else if (!file_.Seek(offset, origin)) {
    return false;
  }
  // On disk the system moved from its own idea of the end, which a writer
  // elsewhere may have changed: the position only follows.
  position_ = static_cast<std::uint64_t>(std::max<std::int64_t>(target, 0));
  return true;
}

std::size_t VirtualFile::Write(const void* bytes, std::size_t count) { return file_.Write(bytes, count); }

}  // namespace ravelin::files
