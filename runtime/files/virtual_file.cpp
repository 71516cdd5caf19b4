#include "files/virtual_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/memory_file_name.h"

namespace ravelin::files {

bool VirtualFile::Open(std::string_view name) {
  Close();
  if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) {
    return false;
  }
  if (IsMemoryFileName(name)) {
    std::uint32_t size = 0;
    MemoryBlockId id = 0;
    if (!ParseMemoryFileName(name, size, id)) return false;
    std::shared_ptr<MemoryBlock> block = FindMemoryBlock(id);
    // The size comes from text; it may name a prefix of the block, never more.
    if (block == nullptr || size > block->size()) return false;
    memory_ = std::move(block);
    size_ = size;
    return true;
  }
  if (!file_.open(std::string(name))) return false;
  size_ = file_.size();
  return true;
}

void VirtualFile::Close() {
  file_.close();
  memory_.reset();
  size_ = 0;
  position_ = 0;
}

bool VirtualFile::Read(void* buffer, std::size_t count) {
  if (memory_ != nullptr) {
    if (position_ > size_) return false;
    std::size_t copied = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
    if (copied > 0) std::memcpy(buffer, memory_->data() + position_, copied);
    position_ += copied;
    return true;
  }
  if (!file_.isOpen()) return false;
  // The position follows what really arrived, so it never runs ahead of the file.
  std::size_t got = file_.read(buffer, count);
  position_ += got;
  return got == count;
}

bool VirtualFile::ReadExact(void* buffer, std::size_t count) {
  if (memory_ != nullptr && (position_ > size_ || count > size_ - position_)) return false;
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
  if (memory_ == nullptr && !file_.seek(offset)) return false;
  position_ = offset;
  return true;
}

}  // namespace ravelin::files
