/*
 * Implements numbered channels on top of VirtualFile and keeps the program's own position beside
 * the file's. Every open first closes the channel, which resets that position to zero. A read
 * either copies from a memory block and pads the rest with zeros, or pulls from a disk handle.
 * Line reads hand the channel itself to ReadTextLine, which calls back ReadChunk and Unread. The
 * table holds a fixed array of channels, and Checked and Find differ only in whether a bad number
 * is fatal.
 */
#include "files/file_channel.h"

#include <algorithm>
#include <cstring>

#include "files/resolver.h"
#include "ravelin.h"

namespace ravelin::files {

bool FileChannel::OpenForReading(std::string_view name) {
  Close();
  ResolveResult resolved = GeneralResolver().Resolve(name, true);
  if (!resolved.found) RecordError(kErrorNoSuchFile);
  return file_.Open(resolved.name, VirtualFile::Mode::ReadExisting);
}

bool FileChannel::OpenForWriting(std::string_view name) {
  Close();
  return file_.Open(name, VirtualFile::Mode::ReplaceAndOpen);
}

bool FileChannel::OpenForAppending(std::string_view name) {
  Close();
  return file_.Open(name, VirtualFile::Mode::AppendOrCreate);
}

void FileChannel::Close() {
  file_.Close();
  position_ = 0;
}

bool FileChannel::Read(void* buffer, std::size_t count) {
  if (IsMemory()) {
    // Size 10, position 8, count 4: two bytes are copied, two are zeroed and the position reaches
    // 10; at exactly the end the read succeeds with zeros.
    if (position_ > Size()) return false;
    const std::size_t copied = ReadChunk(static_cast<char*>(buffer), count);
    std::memset(static_cast<char*>(buffer) + copied, 0, count - copied);
    return true;
  }
  if (!HasHandle()) return false;
  // Moved before reading, by the full count even when fewer bytes arrive.
  position_ += static_cast<std::int64_t>(count);
  return file_.ReadSome(buffer, count) == count;
}

bool FileChannel::ReadText(std::size_t count, std::string& text) {
  text.clear();
  if (IsMemory()) {
    if (position_ > Size()) return false;
    // Clamped to what is left: size 10, position 7, count 100 reads 3 bytes.
    const auto left = static_cast<std::size_t>(Size() - position_);
    text.resize(std::min(count, left));
    return Read(text.data(), text.size());
  }
  if (!HasHandle()) return false;
  // Grows with what arrives, so a huge count costs no more than the file holds.
  constexpr std::size_t kPiece = 64 * 1024;
  position_ += static_cast<std::int64_t>(count);
  while (text.size() < count) {
    const std::size_t want = std::min(kPiece, count - text.size());
    const std::size_t start = text.size();
    text.resize(start + want);
    const std::size_t got = file_.ReadSome(text.data() + start, want);
    text.resize(start + got);
    // A short read keeps what arrived in text and reports failure.
    if (got < want) return false;
  }
  return true;
}

bool FileChannel::ReadLine(std::string& line) {
  line.clear();
  return IsOpen() && ReadTextLine(*this, line);
}

std::size_t FileChannel::ReadChunk(char* buffer, std::size_t count) {
  const std::size_t got = file_.ReadSome(buffer, count);
  // Unlike a disk Read, this moves the position only by the bytes actually received.
  position_ += static_cast<std::int64_t>(got);
  return got;
}

void FileChannel::Unread(std::size_t count) {
  if (count == 0) return;
  const auto back = static_cast<std::int64_t>(count);
  file_.Move(-back, VirtualFile::Origin::Current);
  position_ -= back;
}

bool FileChannel::Write(const void* bytes, std::size_t count) {
  // A memory file has no handle, so a write to it fails.
  return HasHandle() && file_.Write(bytes, count) == count;
}

void FileChannel::Seek(std::int64_t offset, int origin) {
  using Origin = VirtualFile::Origin;
  // Computed before the move: origin -1 with offset -4 on a 100-byte file gives 96, which is
  // stored only if the move succeeds.
  const std::int64_t target = origin < 0 ? Size() + offset : origin > 0 ? position_ + offset : offset;
  const Origin from = origin < 0 ? Origin::End : origin > 0 ? Origin::Current : Origin::Start;
  // In memory the file moves from the same position and size as the program's.
  if (file_.Move(offset, from)) position_ = target;
}

FileChannel& ChannelTable::Checked(std::int32_t channel) {
  FileChannel* found = Find(channel);
  if (found == nullptr) FatalError(kErrorOutOfMemory);
  return *found;
}

FileChannel* ChannelTable::Find(std::int32_t channel) {
  // A negative number becomes a large unsigned one, so -1 fails the same bound as 8.
  const auto index = static_cast<std::uint32_t>(channel);
  return index < kChannelCount ? &channels_[index] : nullptr;
}

int ChannelTable::FreeChannel() const {
  // A memory reader has no system handle but is in use all the same: handing
  // it out would let the next open end a read in progress.
  for (int i = 0; i < kChannelCount; ++i) {
    if (!channels_[i].IsOpen()) return i;
  }
  return -1;
}

ChannelTable& Channels() {
  static ChannelTable& table = *new ChannelTable;  // never destroyed: the files' stop closes it
  return table;
}

}  // namespace ravelin::files
