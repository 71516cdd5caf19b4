// Case-insensitive comparison of texts: ASCII letters compare as their lower
// case, other bytes by their unsigned value; the texts end at their first NUL.
#include "ravelin.h"

namespace {

int Lowered(unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte; }

}  // namespace

RtNumber STR_COMPARE_NOCASE(const RtString& a, const RtString& b) {
  const char* left = a.Data();
  const char* right = b.Data();
  for (;; ++left, ++right) {
    const int difference = Lowered(static_cast<unsigned char>(*left)) -
                           Lowered(static_cast<unsigned char>(*right));
    if (difference != 0 || *left == '\0') return difference;
  }
}
