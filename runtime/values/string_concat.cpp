// The `+` family: the left operand is copied (or converted), then the right one
// is appended to it. A left operand passed as a temporary is reused, so chains
// like a + b + c allocate little.
#include <utility>

#include "ravelin.h"

RtString operator+(RtString left, const RtString& right) { return std::move(left += right); }
RtString operator+(RtString left, const char* right) { return std::move(left += right); }
RtString operator+(RtString left, RtNumber right) { return std::move(left += right); }
RtString operator+(RtString left, float right) { return std::move(left += right); }
RtString operator+(RtString left, RtInt right) { return std::move(left += right); }

RtString operator+(const char* left, const RtString& right) {
  RtString result(left);
  result += right;
  return result;
}

RtString operator+(RtNumber left, const RtString& right) {
  RtString result = NumberToText(left);
  result += right;
  return result;
}

RtString operator+(float left, const RtString& right) {
  RtString result = NumberToText(left);
  result += right;
  return result;
}

RtString operator+(RtInt left, const RtString& right) {
  RtString result = IntToText(left);
  result += right;
  return result;
}
