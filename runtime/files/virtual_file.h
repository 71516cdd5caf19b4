// The one reader of the files a program names: a disk file or a registered
// memory block behind one interface. File channels, copies, loaders and the
// pack reader all read through it; a channel's disk file may also be opened
// for writing, as only the disk can be written.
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
  using Mode = platform::ProgramFile::Mode;
  using Origin = platform::ProgramFile::Origin;

  // Closes what was open, then opens a "mem://" name of a live block or an
  // existing regular file read-only. Names longer than kMaxNameLength, with an
  // embedded NUL, or naming more bytes than their block holds are refused.
  bool Open(std::string_view name);
  // The same for a name the program gave, of any length, in any mode: the
  // writing modes open disk files only (memory files are never written), and
  // a disk name must be usable (not empty, no NUL).
  bool Open(std::string_view name, Mode mode);
  void Close();  // closes the file and clears every field

  bool IsOpen() const { return IsDisk() || IsMemory(); }
  bool IsDisk() const { return file_.IsOpen(); }
  bool IsMemory() const { return memory_ != nullptr; }
  std::uint64_t Size() const { return size_; }  // 0 for a file opened for writing
  std::uint64_t Position() const { return position_; }

  // Up to count bytes from the position, fewer only at the end of the data;
  // the position moves past what arrived. Returns how many arrived.
  std::size_t ReadSome(void* buffer, std::size_t count);
  // Disk: success only when all count bytes arrived. Memory: a read past the
  // end copies what is left and still succeeds; a read from beyond the end fails.
  bool Read(void* buffer, std::size_t count);
  // All count bytes or failure, on disk and in memory alike (outside data).
  bool ReadExact(void* buffer, std::size_t count);
  // Four bytes, little-endian; value is 0 when they are not all there.
  bool ReadInt32(std::int32_t& value);
  bool Seek(std::uint64_t offset);  // from the start; false past the end
  // A move as the system makes it: past the end allowed, before the start
  // refused (false, nothing moved).
  bool Move(std::int64_t offset, Origin origin);
  // Disk files only; returns the bytes written.
  std::size_t Write(const void* bytes, std::size_t count);

 private:
  platform::ProgramFile file_;
  // Shared with the registry: a block released while open stays readable here.
  std::shared_ptr<const MemoryBlock> memory_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace ravelin::files
