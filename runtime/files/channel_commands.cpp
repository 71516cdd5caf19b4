// The program's channel commands: thin wrappers over the channel table that
// turn channel failures into the runtime error path.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

#include "files/file_channel.h"
#include "files/file_names.h"
#include "ravelin.h"

namespace {

using ravelin::files::Channels;
using ravelin::files::FileChannel;
using ravelin::files::TextOf;

// Looks the channel up through Checked, so a number outside the table ends the program instead of
// recording an error; FILE_END uses Find so that it avoids this.
FileChannel& Channel(RtInt channel) { return Channels().Checked(channel); }

// Little-endian, whatever the machine's byte order.
std::uint64_t ReadLittleEndian(RtInt channel, int width) {
  // Unused high bytes stay zero, so the result is zero-extended, and callers narrow it when they
  // need the sign.
  std::uint8_t bytes[8] = {};
  // A failed read is fatal rather than a recorded error, so no read command returns on failure.
  if (!Channel(channel).Read(bytes, static_cast<std::size_t>(width))) ravelin::FatalError(ravelin::kErrorNoSuchFile);
  std::uint64_t value = 0;
  // Builds the value from the last byte down: bytes 34 12 at width 2 give 0x12, then 0x1234.
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void WriteBytes(RtInt channel, const void* bytes, std::size_t count) {
  // Shared by every write command; a short write, or a channel without a disk handle, ends the
  // program.
  if (!Channel(channel).Write(bytes, count)) ravelin::FatalError(ravelin::kErrorNoSuchFile);
}

void WriteLittleEndian(RtInt channel, std::uint64_t value, int width) {
  std::uint8_t bytes[8];
  // Takes the lowest byte first: 0x1234 at width 2 goes out as 34 12.
  for (int i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  WriteBytes(channel, bytes, static_cast<std::size_t>(width));
}

// The text up to its first NUL: a NUL read from a file ends the string.
RtString StringUpToNul(const std::string& bytes) { return RtString(bytes.c_str()); }

void WriteLine(RtInt channel, const RtString& text) {
  std::string line(text.Data(), text.Length());
  // Each line ends in CR LF, whatever the platform.
  line += "\r\n";
  WriteBytes(channel, line.data(), line.size());
}

}  // namespace

RtInt FILE_OPEN(RtInt channel, const RtString& name, RtInt mode) {
  // Cleared first so that the error code afterwards reflects only this open.
  ravelin::Errors().errorCode = 0;
  FileChannel& target = Channel(channel);
  // A positive mode reads, zero writes a new file and a negative mode appends.
  bool opened = mode > 0   ? target.OpenForReading(TextOf(name))
                : mode == 0 ? target.OpenForWriting(TextOf(name))
                            : target.OpenForAppending(TextOf(name));
  if (!opened) ravelin::RecordError(ravelin::kErrorNoSuchFile);
  return opened ? 1 : 0;
}

void FILE_CLOSE(RtInt channel) {
  ravelin::Errors().errorCode = 0;
  Channel(channel).Close();
}

RtInt FILE_FREE_CHANNEL() { return Channels().FreeChannel(); }

RtInt FILE_READ_BYTE(RtInt channel) {
  // The cast to int8_t sign-extends: a byte FF reads as -1, while FILE_READ_UBYTE gives 255.
  return static_cast<std::int8_t>(ReadLittleEndian(channel, 1));
}
RtInt FILE_READ_UBYTE(RtInt channel) {
  return static_cast<std::uint8_t>(ReadLittleEndian(channel, 1));
}
RtInt FILE_READ_WORD(RtInt channel) {
  return static_cast<std::int16_t>(ReadLittleEndian(channel, 2));
}
RtInt FILE_READ_UWORD(RtInt channel) {
  return static_cast<std::uint16_t>(ReadLittleEndian(channel, 2));
}
RtInt FILE_READ_LONG(RtInt channel) {
  return static_cast<std::int32_t>(ReadLittleEndian(channel, 4));
}
RtInt FILE_READ_ULONG(RtInt channel) { return FILE_READ_LONG(channel); }
RtNumber FILE_READ_FLOAT(RtInt channel) {
  // The four bytes are taken as a float's bits, then converted to RtNumber.
  return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(channel, 4)));
}
RtNumber FILE_READ_DOUBLE(RtInt channel) {
  return std::bit_cast<double>(ReadLittleEndian(channel, 8));
}

RtString FILE_READ_STRING(RtInt channel, RtInt count) {
  // A count below 1 returns before the channel is looked up, so even a bad channel number passes
  // here.
  if (count < 1) return RtString();
  std::string bytes;
  if (!Channel(channel).ReadText(static_cast<std::size_t>(count), bytes)) ravelin::FatalError(ravelin::kErrorNoSuchFile);
  // From memory, ReadText may return fewer bytes than asked; anything after a NUL is dropped, so
  // "ab\0cd" gives "ab".
  return StringUpToNul(bytes);
}

RtString FILE_READ_LINE(RtInt channel) {
  std::string line;
  // Running out of lines is fatal, so FILE_END is the test to make first.
  if (!Channel(channel).ReadLine(line)) ravelin::FatalError(ravelin::kErrorNoSuchFile);
  return StringUpToNul(line);
}
RtNumber FILE_READ_LINE_NUMBER(RtInt channel) { return TextToNumber(FILE_READ_LINE(channel)); }
RtInt FILE_READ_LINE_INT(RtInt channel) { return TextToInt(FILE_READ_LINE(channel)); }

void FILE_WRITE_BYTE(RtInt channel, RtInt value) {
  // The cast to uint32 keeps the two's-complement bits, so -1 is written as FF; the unsigned
  // writers share this path.
  WriteLittleEndian(channel, static_cast<std::uint32_t>(value), 1);
}
void FILE_WRITE_UBYTE(RtInt channel, RtInt value) { FILE_WRITE_BYTE(channel, value); }
void FILE_WRITE_WORD(RtInt channel, RtInt value) {
  WriteLittleEndian(channel, static_cast<std::uint32_t>(value), 2);
}
void FILE_WRITE_UWORD(RtInt channel, RtInt value) { FILE_WRITE_WORD(channel, value); }
void FILE_WRITE_LONG(RtInt channel, RtInt value) {
  WriteLittleEndian(channel, static_cast<std::uint32_t>(value), 4);
}
void FILE_WRITE_ULONG(RtInt channel, RtInt value) { FILE_WRITE_LONG(channel, value); }
void FILE_WRITE_FLOAT(RtInt channel, RtNumber value) {
  // The value is narrowed to float before its bits are taken, so a double's extra precision is
  // lost.
  WriteLittleEndian(channel, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
}
void FILE_WRITE_DOUBLE(RtInt channel, RtNumber value) {
  WriteLittleEndian(channel, std::bit_cast<std::uint64_t>(value), 8);
}
void FILE_WRITE_STRING(RtInt channel, const RtString& text) {
  // Written as raw bytes, with no terminator or line end.
  WriteBytes(channel, text.Data(), text.Length());
}
void FILE_WRITE_LINE(RtInt channel, const RtString& text) { WriteLine(channel, text); }
void FILE_WRITE_LINE_NUMBER(RtInt channel, RtNumber value) {
  WriteLine(channel, NumberToText(value));
}
void FILE_WRITE_LINE_INT(RtInt channel, RtInt value) { WriteLine(channel, IntToText(value)); }

void FILE_SEEK(RtInt channel, RtInt offset, RtInt origin) { Channel(channel).Seek(offset, origin); }

RtInt FILE_POSITION(RtInt channel) {
  const std::int64_t position = Channel(channel).Position();
  // The 64-bit position is clamped, so 3,000,000,000 reads back as 2147483647.
  return static_cast<RtInt>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX));
}

RtInt FILE_END(RtInt channel) {
  // No range check: a channel that does not exist reads as a closed one.
  const FileChannel* found = Channels().Find(channel);
  // A disk read past the end leaves the position beyond the size, and that still counts as the
  // end.
  return found == nullptr || found->AtEnd() ? 1 : 0;
}
