// Conversions between numbers and text. Numbers are written with 10 significant
// digits, in fixed notation when that fits and otherwise in exponent notation
// with a three-digit exponent ("1e+020"), trailing zeros and a bare '.' removed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ravelin.h"
#include "values/decimal_text.h"

namespace {

constexpr int kSignificantDigits = 10;
constexpr std::uint32_t kNumberTextRoom = 63;
constexpr std::uint32_t kIntTextRoom = 15;

// Removes zeros at the end of the digits after a '.', keeping the '.' itself.
// `end` is one past the last digit; returns the new end.
char* DropTrailingZeros(char* begin, char* end) {
  if (std::memchr(begin, '.', static_cast<std::size_t>(end - begin)) == nullptr) return end;
  while (end > begin && end[-1] == '0') --end;
  return end;
}

// Writes the text of a finite value into `out` (the longest text is 17 bytes).
void FormatFinite(double value, char* out, std::size_t size) {
  // Negative zero reads as plain 0.
  if (value == 0.0) value = 0.0;

  // The value rounded to 10 significant digits decides the notation.
  char scientific[40];
  std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, value);
  char* exponentMark = std::strchr(scientific, 'e');
  const int magnitude = std::atoi(exponentMark + 1);

  if (magnitude < -1 || magnitude > kSignificantDigits - 1) {
    char* mantissaEnd = DropTrailingZeros(scientific, exponentMark);
    if (mantissaEnd[-1] == '.') --mantissaEnd;
    *mantissaEnd = '\0';
    std::snprintf(out, size, "%se%c%03d", scientific, magnitude < 0 ? '-' : '+',
                  std::abs(magnitude));
    return;
  }

  std::snprintf(out, size, "%.*f", kSignificantDigits - 1 - magnitude, value);
  char* end = DropTrailingZeros(out, out + std::strlen(out));
  if (end[-1] == '.') --end;
  *end = '\0';
}

}  // namespace

RtString NumberToText(RtNumber value) {
  RtString text;
  char* buffer = text.WritableBuffer(kNumberTextRoom);
  const std::size_t size = kNumberTextRoom + 1;
  if (std::isnan(value)) {
    std::snprintf(buffer, size, "nan");
  } else if (std::isinf(value)) {
    std::snprintf(buffer, size, value < 0 ? "-inf" : "inf");
  } else {
    FormatFinite(value, buffer, size);
  }
  text.Remeasure();
  return text;
}

RtString NumberToText(float value) { return NumberToText(static_cast<double>(value)); }

RtString IntToText(RtInt value) {
  RtString text;
  std::snprintf(text.WritableBuffer(kIntTextRoom), kIntTextRoom + 1, "%d", static_cast<int>(value));
  text.Remeasure();
  return text;
}

RtNumber TextToNumber(const RtString& text) { return ravelin::ReadDecimalNumber(text.Data()); }

// Out-of-range texts clamp to the nearest 32-bit value instead of wrapping.
RtInt TextToInt(const RtString& text) {
  const long long value = std::strtoll(text.Data(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<RtInt>(value);
}
