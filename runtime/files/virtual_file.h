// The reader record: reads a disk file or a registered memory block through
// one interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/memory_blocks.h"
#include "platform/files.h"

namespace ravelin::files {

// Longest file name the virtual-file layer accepts.
inline constexpr std::size_t kMaxNameLength = 1023;

class VirtualFile {
 public:
  // Closes what was open, then opens a "mem://" name of a live block or an
  // existing regular file read-only. Names longer than kMaxNameLength, with an
  // embedded NUL, or naming more bytes than their block holds are refused.
  bool Open(std::string_view name);
  void Close();  // closes the file and clears every field

  bool IsOpen() const { return file_.isOpen() || memory_ != nullptr; }
  bool IsMemory() const { return memory_ != nullptr; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }

  // Disk: success only when all count bytes arrived. Memory: a read past the
  // end copies what is left and still succeeds; a read from beyond the end fails.
  bool Read(void* buffer, std::size_t count);
  // All count bytes or failure, on disk and in memory alike (outside data).
  bool ReadExact(void* buffer, std::size_t count);
  // Four bytes, little-endian; value is 0 when they are not all there.
  bool ReadInt32(std::int32_t& value);
  bool Seek(std::uint64_t offset);  // from the start; false past the end

 private:
  platform::InputFile file_;
  // Shared with the registry: a block released while open stays readable here.
  std::shared_ptr<const MemoryBlock> memory_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace ravelin::files
