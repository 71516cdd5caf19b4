// Fixed-point number text with a chosen width and number of decimals, and the
// length of a number's standard text.
#include <cmath>
#include <cstdio>

#include "ravelin.h"

namespace {

// Most texts fit the first buffer; longer ones are measured and written again.
constexpr std::uint32_t kUsualRoom = 47;
// Widths and decimals beyond this would only build huge strings of padding or zeros.
constexpr int kFieldLimit = 4096;

// The integer part of a width or decimals argument as an int that printf accepts:
// NaN reads as 0, everything else is truncated and clamped to +-kFieldLimit.
int FieldArgument(RtNumber value) {
  if (std::isnan(value)) return 0;
  if (value >= kFieldLimit) return kFieldLimit;
  if (value <= -kFieldLimit) return -kFieldLimit;
  return static_cast<int>(value);
}

}  // namespace

RtString NUM_FORMAT(RtNumber width, RtNumber decimals, RtNumber value) {
  // A negative width left-aligns, as a '-' in front of the width does in a format.
  const int fieldWidth = FieldArgument(width);
  // A negative precision has no fixed-point meaning; it prints no decimals.
  int precision = FieldArgument(decimals);
  if (precision < 0) precision = 0;

  RtString text;
  char* buffer = text.WritableBuffer(kUsualRoom);
  const int needed = std::snprintf(buffer, kUsualRoom + 1, "%*.*f", fieldWidth, precision, value);
  if (needed < 0) return RtString();
  if (static_cast<std::uint32_t>(needed) > kUsualRoom) {
    const std::uint32_t length = static_cast<std::uint32_t>(needed);
    buffer = text.WritableBuffer(length);
    std::snprintf(buffer, std::size_t{length} + 1, "%*.*f", fieldWidth, precision, value);
  }
  text.Remeasure();
  return text;
}

RtInt NUM_TEXT_LENGTH(RtNumber value) { return static_cast<RtInt>(NumberToText(value).Length()); }
RtInt NUM_TEXT_LENGTH(RtInt value) { return static_cast<RtInt>(IntToText(value).Length()); }
