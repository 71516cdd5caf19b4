// Splitting a text into tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ravelin.h"

namespace {

using namespace std::string_literals;

// Each element is copied by its Data and Length, so embedded NULs survive into the token.
std::vector<std::string> Tokens(const RtStringArray& a) {
  std::vector<std::string> tokens;
  for (RtInt i = 0; i < a.Dim1(); ++i) tokens.emplace_back(a(i).Data(), a(i).Length());
  return tokens;
}

// Any byte of the delimiter set separates tokens. Runs of delimiters, including leading and
// trailing ones, give no empty tokens, and an empty set gives the whole text as one token. The
// target starts with stale entries, and after the split its size must equal the returned count.
TEST(StringSplit, DelimiterRunsAtAnyPlaceGiveNoEmptyTokens) {
  const struct {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
  } cases[] = {
      {",a,,b c,", ", ", {"a", "b", "c"}},
      {"one", ",", {"one"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"a,b", "", {"a,b"}},
      {"key=value;next=2", "=;", {"key", "value", "next", "2"}},
      {"x", "x", {}},
      {"ax", "x", {"a"}},
      {"xa", "x", {"a"}},
  };
  for (const auto& c : cases) {
    RtStringArray tokens;
    tokens.Assign({"stale", "entries", "from", "before"});
    EXPECT_EQ(STR_SPLIT(c.text, tokens, c.delimiters), static_cast<RtInt>(c.tokens.size()))
        << c.text;
    EXPECT_EQ(Tokens(tokens), c.tokens) << c.text;
    EXPECT_EQ(tokens.Dim1(), static_cast<RtInt>(c.tokens.size()));
  }
}

TEST(StringSplit, ReplacesATwoDimensionalTarget) {
  RtStringArray tokens;
  tokens.Redim(3, 3);
  // A 3x3 target is replaced by a one-dimensional array of the tokens.
  EXPECT_EQ(STR_SPLIT("a b", tokens, " "), 2);
  EXPECT_EQ(tokens.Rank(), 1);
  EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"a", "b"}));
}

TEST(StringSplit, AnElementOfTheTargetCanBeSplitIntoIt) {
  RtStringArray tokens;
  tokens.Assign({"red green blue", " "});
  // Both the text and the delimiter set are elements of the very array that the split replaces.
  EXPECT_EQ(STR_SPLIT(tokens(0), tokens, tokens(1)), 3);
  EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"red", "green", "blue"}));
}

TEST(StringSplit, NulBytesAreOrdinaryUnlessTheyAreDelimiters) {
  const RtString nul = STR_CHR(0);
  RtString text = RtString("a") + nul + "b,c";
  RtStringArray tokens;
  // The NUL byte stays inside a token unless the delimiter set holds it.
  EXPECT_EQ(STR_SPLIT(text, tokens, ","), 2);
  EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"a\0b"s, "c"}));
  EXPECT_EQ(STR_SPLIT(text, tokens, nul), 2);
  EXPECT_EQ(Tokens(tokens), (std::vector<std::string>{"a", "b,c"}));
}

TEST(StringSplit, ManyTokens) {
  RtString text;
  for (int i = 0; i < 10000; ++i) text += IntToText(i) + " ";
  RtStringArray tokens;
  // The trailing space after the last number adds no empty 10001st token.
  ASSERT_EQ(STR_SPLIT(text, tokens, " "), 10000);
  const std::vector<std::string> split = Tokens(tokens);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(split[i], std::to_string(i));
}

}  // namespace
