// One numbered file channel and the process-wide table of eight. A channel
// reads a disk file, a memory file or a packed file (through the general
// resolver), or writes or appends to a disk file, all through one VirtualFile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_line_reader.h"
#include "files/virtual_file.h"

namespace ravelin::files {

class FileChannel final : public LineSource {
 public:
  // Each open first closes the channel. False when nothing could be opened.
  bool OpenForReading(std::string_view name);  // through the general resolver
  bool OpenForWriting(std::string_view name);  // a new, empty disk file
  bool OpenForAppending(std::string_view name);  // created when missing, written at its end
  void Close();  // idempotent; clears every field

  bool HasHandle() const { return file_.IsDisk(); }
  bool IsMemory() const { return file_.IsMemory(); }
  bool IsOpen() const { return file_.IsOpen(); }
  std::int64_t Size() const { return static_cast<std::int64_t>(file_.Size()); }
  std::int64_t Position() const { return position_; }
  bool AtEnd() const { return Size() <= position_; }

  // Disk: all count bytes or failure. Memory: what is left, up to count, and
  // zeros for the rest; failure only from beyond the end.
  bool Read(void* buffer, std::size_t count);
  // count bytes as text, up to count; false as for Read.
  bool ReadText(std::size_t count, std::string& text);
  bool ReadLine(std::string& line);  // false when no line is left
  // Needs a handle; false unless every byte went out. Position and size stay.
  bool Write(const void* bytes, std::size_t count);
  // origin < 0 from the end, > 0 from here, 0 from the start. A move before
  // the start of a memory file, or one the system refuses, changes nothing.
  void Seek(std::int64_t offset, int origin);

  // LineSource
  std::size_t ReadChunk(char* buffer, std::size_t count) override;
  void Unread(std::size_t count) override;

 private:
  // A memory file's block is shared with the registry, so a block released
  // while the channel reads it (the resolver's next lookup) stays readable.
  VirtualFile file_;
  // The program's position. In memory it is the file's own; on disk a read
  // moves it by what was asked for, however much arrived.
  std::int64_t position_ = 0;
};

inline constexpr int kChannelCount = 8;

class ChannelTable {
 public:
  // The channel of that number; a number outside 0..7 (negative numbers read
  // as unsigned) ends the program with error 7.
  FileChannel& Checked(std::int32_t channel);
  // The channel of that number, or null outside 0..7.
  FileChannel* Find(std::int32_t channel);
  // Lowest channel that is not open, or -1.
  int FreeChannel() const;

 private:
  FileChannel channels_[kChannelCount];  // closed by StopFiles
};

ChannelTable& Channels();

}  // namespace ravelin::files
