#include "values/decimal_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ravelin {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

double ReadDecimalNumber(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  for (; IsDigit(*p); ++p) ++digits;
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) ++digits;
  }
  if (digits == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) {
      while (IsDigit(*exponent)) ++exponent;
      p = exponent;
    }
  }
  // strtod rounds correctly, and given only the decimal characters found above
  // it has no word or hexadecimal form left to read. (The runtime keeps the C
  // locale, so its decimal point is '.'.)
  const std::size_t length = static_cast<std::size_t>(p - start);
  char small[64];
  if (length < sizeof small) {
    std::memcpy(small, start, length);
    small[length] = '\0';
    return std::strtod(small, nullptr);
  }
  return std::strtod(std::string(start, length).c_str(), nullptr);
}

}  // namespace ravelin
