// Taking pieces of a string and single bytes: substrings, byte codes and
// one-byte strings.
#include <cstring>

#include "ravelin.h"

RtString STR_MID(const RtString& text, RtInt start, RtInt count) {
  const std::int64_t length = text.Length();
  if (start < 0 || start >= length) return RtString();
  // 64-bit arithmetic: start + count must not wrap for counts near INT32_MAX.
  std::int64_t taken = count < 0 ? length : count;
  if (start + taken > length) taken = length - start;
  if (taken <= 0) return RtString();

  RtString piece;
  char* bytes = piece.WritableBuffer(static_cast<std::uint32_t>(taken));
  std::memcpy(bytes, text.Data() + start, static_cast<std::size_t>(taken));
  // The piece may hold NUL bytes, so its length is set rather than measured.
  piece.Truncate(taken);
  return piece;
}

RtInt STR_ASC(const RtString& text) {
  return text.Empty() ? 0 : static_cast<unsigned char>(text.Data()[0]);
}

RtString STR_CHR(RtInt code) {
  RtString one;
  char* bytes = one.WritableBuffer(1);
  bytes[0] = static_cast<char>(code & 0xFF);
  // Set, not measured: the byte 0 still makes a string of length 1.
  one.Truncate(1);
  return one;
}
