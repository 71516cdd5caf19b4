// String comparisons. Two strings compare as texts, by strcmp (so bytes after an
// embedded NUL are ignored); a string against a number compares the number the
// text starts with.
#include <cstring>

#include "ravelin.h"

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

std::strong_ordering OrderOf(int threeWay) { return threeWay <=> 0; }

}  // namespace

int StringCompare(const RtString& a, const RtString& b) { return std::strcmp(a.Data(), b.Data()); }

int StringCompare(const RtString& a, const char* b) {
  return std::strcmp(a.Data(), TextOrEmpty(b));
}

int StringCompare(const RtString& a, RtInt b) {
  const RtInt value = TextToInt(a);
  return value < b ? -1 : (value > b ? 1 : 0);
}

// Different lengths are unequal even when the texts before an embedded NUL match.
bool operator==(const RtString& a, const RtString& b) {
  return a.Length() == b.Length() && StringCompare(a, b) == 0;
}

bool operator==(const RtString& a, const char* b) { return StringCompare(a, b) == 0; }
bool operator==(const RtString& a, RtNumber b) { return TextToNumber(a) == b; }
bool operator==(const RtString& a, float b) { return TextToNumber(a) == static_cast<double>(b); }
bool operator==(const RtString& a, RtInt b) { return TextToInt(a) == b; }

std::strong_ordering operator<=>(const RtString& a, const RtString& b) {
  return OrderOf(StringCompare(a, b));
}

std::strong_ordering operator<=>(const RtString& a, const char* b) {
  return OrderOf(StringCompare(a, b));
}

std::partial_ordering operator<=>(const RtString& a, RtNumber b) { return TextToNumber(a) <=> b; }

std::partial_ordering operator<=>(const RtString& a, float b) {
  return TextToNumber(a) <=> static_cast<double>(b);
}

std::strong_ordering operator<=>(const RtString& a, RtInt b) { return TextToInt(a) <=> b; }
