// Replacing every occurrence of a text.
#include <gtest/gtest.h>

#include <string>

#include "ravelin.h"
#include "value_text.h"

namespace {

using namespace std::string_literals;

// The text is scanned from left to right. After each replacement the scan resumes past the matched
// occurrence, so matches never overlap: "aaa" with "aa" gives "ba". An empty search leaves the
// text unchanged.
TEST(StringReplace, ReplacesEachOccurrenceOnceFromLeftToRight) {
  const struct {
    const char* text;
    const char* search;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},        // inserted text is not searched again
      {"abcabc", "abc", "", ""},           {"xabcx", "abc", "abc", "xabcx"},
      {"hello world", "o", "0", "hell0 w0rld"},  {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},            {"one two", "two", "three", "one three"},
      {"abc", "", "x", "abc"},             {"", "a", "b", ""},
      {"abc", "abcd", "x", "abc"},         {"a.b.c", ".", "::", "a::b::c"},
      {"x", "x", "", ""},                  {"abab", "ab", "ba", "baba"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(STR_REPLACE(c.text, c.search, c.replacement)), c.result)
        << c.text << " / " << c.search << " -> " << c.replacement;
  }
}

// The result is a new string, so the source keeps its text. NUL bytes count as ordinary bytes in
// the text, in the search and in the replacement.
TEST(StringReplace, LeavesTheSourceAloneAndKeepsNulBytes) {
  const RtString source("a-b-c");
  EXPECT_EQ(Text(STR_REPLACE(source, "-", "+")), "a+b+c");
  EXPECT_EQ(Text(STR_REPLACE(source, "-", "--")), "a--b--c");
  EXPECT_EQ(Text(source), "a-b-c");

  const RtString nul = STR_CHR(0);
  RtString text("a");
  text += nul;
  text += "b";
  EXPECT_EQ(Text(STR_REPLACE(text, nul, ",")), "a,b");
  EXPECT_EQ(Text(STR_REPLACE(text, "b", "xy")), "a\0xy"s);
  EXPECT_EQ(Text(STR_REPLACE(text, "b", nul)), "a\0\0"s);
}

// There are 20000 occurrences, and the replacement is either longer or shorter than the search.
// The expected texts are built alongside the input.
TEST(StringReplace, ManyOccurrencesGrowAndShrinkInOnePass) {
  std::string expectedGrown, expectedShrunk;
  RtString text;
  for (int i = 0; i < 20000; ++i) {
    text += "ab";
    expectedGrown += "<b>b";
    expectedShrunk += "b";
  }
  EXPECT_EQ(Text(STR_REPLACE(text, "a", "<b>")), expectedGrown);
  EXPECT_EQ(Text(STR_REPLACE(text, "a", "")), expectedShrunk);
}

}  // namespace
