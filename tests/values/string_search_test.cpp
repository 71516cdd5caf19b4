// Searching for texts and for bytes of a set.
#include <gtest/gtest.h>

#include <string>

#include "ravelin.h"

namespace {

// The result is the index of the first match at or after start, or -1. An empty search matches at
// start when start is at most the length, so 6 gives 6 on a six-byte text and 7 gives -1. Matching
// is case-sensitive.
TEST(StringSearch, FindGivesTheFirstOccurrenceAtOrAfterStartInEveryOperandForm) {
  const struct {
    const char* text;
    const char* search;
    RtInt start;
    RtInt position;
  } cases[] = {
      {"abcabc", "bc", 0, 1},  {"abcabc", "bc", 2, 4},  {"abcabc", "bc", 5, -1},
      {"abcabc", "bc", 7, -1}, {"abcabc", "", 3, 3},    {"abcabc", "", 6, 6},
      {"abcabc", "", 7, -1},   {"abcabc", "abc", 4, -1}, {"abcabc", "abcd", 0, -1},
      {"", "", 0, 0},          {"", "a", 0, -1},        {"aaa", "aa", 1, 1},
      {"Hello", "hello", 0, -1}, {"abcabc", "c", INT32_MAX, -1},
      // A start before the text searches from its beginning.
      {"abcabc", "a", -3, 0},  {"abcabc", "", -3, 0},
  };
  for (const auto& c : cases) {
    const RtString text(c.text), search(c.search);
    SCOPED_TRACE(std::string(c.text) + " / " + c.search + " from " + std::to_string(c.start));
    EXPECT_EQ(STR_FIND(text, search, c.start), c.position);
    EXPECT_EQ(STR_FIND(text, c.search, c.start), c.position);
    EXPECT_EQ(STR_FIND(c.text, search, c.start), c.position);
    EXPECT_EQ(STR_FIND(c.text, c.search, c.start), c.position);
  }
  // A null search text counts as empty, so it is found at the start. A null text counts as empty,
  // so "a" is not found in it.
  EXPECT_EQ(STR_FIND(RtString("abc"), static_cast<const char*>(nullptr), 1), 1);
  EXPECT_EQ(STR_FIND(static_cast<const char*>(nullptr), RtString("a"), 0), -1);
}

// Strings are searched by their length, so bytes after an embedded NUL are still compared.
TEST(StringSearch, FindComparesEveryByteOfStrings) {
  RtString text("a");
  text += STR_CHR(0);
  text += "b";
  RtString nulThenB = STR_CHR(0);
  nulThenB += "b";
  EXPECT_EQ(STR_FIND(text, "b", 0), 2) << "the search goes on past an embedded NUL";
  EXPECT_EQ(STR_FIND(text, nulThenB, 0), 1);
}

// FIRST_OF gives the index of the first byte that is in the set, and FIRST_NOT_OF the index of the
// first byte that is not. Each gives -1 when there is no such byte. With an empty set no byte
// matches, so FIRST_NOT_OF gives 0 for any non-empty text.
TEST(StringSearch, FirstOfAndFirstNotOfLookAtSingleBytes) {
  const struct {
    const char* text;
    const char* set;
    RtInt firstOf, firstNotOf;
  } cases[] = {
      {"path/to\\file", "/\\", 4, 0}, {"  \tword ", " \t", 0, 3}, {"abc", "xyz", -1, 0},
      {"aaa", "a", 0, -1},            {"", "a", -1, -1},          {"abc", "", -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(STR_FIND_FIRST_OF(c.text, c.set), c.firstOf) << c.text << " / " << c.set;
    EXPECT_EQ(STR_FIND_FIRST_NOT_OF(c.text, c.set), c.firstNotOf) << c.text << " / " << c.set;
  }
  // The terminator is not part of a set: an embedded NUL matches only a set holding one.
  RtString withNul("ab");
  withNul += STR_CHR(0);
  EXPECT_EQ(STR_FIND_FIRST_OF(withNul, "xyz"), -1);
  EXPECT_EQ(STR_FIND_FIRST_OF(withNul, STR_CHR(0)), 2);
  EXPECT_EQ(STR_FIND_FIRST_NOT_OF(withNul, "ab"), 2);
}

}  // namespace
