// Case conversion and trimming over the bytes of a string. Only ASCII letters
// change case; bytes of the code page above 127 are left alone.
#include "ravelin.h"
#include "values/ascii_case.h"

namespace {

// The string's own bytes for writing in place; a non-empty string already owns
// a buffer larger than its length, so this never reallocates.
char* Bytes(RtString& text) { return text.WritableBuffer(text.Length()); }

}  // namespace

void STR_UPPER_IN_PLACE(RtString& text) {
  if (text.Empty()) return;
  char* bytes = Bytes(text);
  for (std::uint32_t i = 0; i < text.Length(); ++i) {
    bytes[i] = ravelin::AsciiUpper(bytes[i]);
  }
}

void STR_LOWER_IN_PLACE(RtString& text) {
  if (text.Empty()) return;
  char* bytes = Bytes(text);
  for (std::uint32_t i = 0; i < text.Length(); ++i) {
    bytes[i] = ravelin::AsciiLower(bytes[i]);
  }
}

RtString STR_UPPER(const RtString& text) {
  RtString copy(text);
  STR_UPPER_IN_PLACE(copy);
  return copy;
}

RtString STR_LOWER(const RtString& text) {
  RtString copy(text);
  STR_LOWER_IN_PLACE(copy);
  return copy;
}

// Line ends, other control bytes and bytes of 128 and above (negative as signed
// 8-bit values) all count as trailing noise.
void STR_TRIM_CONTROL(RtString& text) {
  if (text.Empty()) return;
  char* bytes = Bytes(text);
  std::uint32_t end = text.Length();
  while (end > 0 && static_cast<signed char>(bytes[end - 1]) <= 31) bytes[--end] = '\0';
  text.Truncate(end);
}
