// Case-insensitive comparison of texts: ASCII letters compare as their lower
// case, other bytes by their unsigned value; the texts end at their first NUL.
#include "ravelin.h"
#include "values/ascii_case.h"

RtNumber STR_COMPARE_NOCASE(const RtString& a, const RtString& b) {
  const char* left = a.Data();
  const char* right = b.Data();
  for (;; ++left, ++right) {
    const int difference = static_cast<unsigned char>(ravelin::AsciiLower(*left)) -
                           static_cast<unsigned char>(ravelin::AsciiLower(*right));
    if (difference != 0 || *left == '\0') return difference;
  }
}
