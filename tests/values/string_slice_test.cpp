// Substrings, byte codes and one-byte strings.
#include <gtest/gtest.h>

#include <string>

#include "ravelin.h"
#include "value_text.h"

namespace {

using namespace std::string_literals;

// A start outside 0..length-1, such as 5, -1 or INT32_MIN, gives an empty piece. A negative count
// means up to the end. A large count is clamped to the text, so INT32_MAX does not overflow.
TEST(StringSlice, MidClampsTheCountAndRejectsStartsOutsideTheText) {
  const struct {
    RtInt start, count;
    const char* piece;
  } cases[] = {
      {1, 3, "ell"},   {3, -1, "lo"},          {4, 10, "o"},          {5, 1, ""},
      {-1, 2, ""},     {0, 0, ""},             {0, 5, "Hello"},       {0, -7, "Hello"},
      {4, INT32_MAX, "o"}, {INT32_MAX, INT32_MAX, ""}, {INT32_MIN, 3, ""},
  };
  const RtString hello("Hello");
  for (const auto& c : cases) {
    EXPECT_EQ(Text(STR_MID(hello, c.start, c.count)), c.piece) << c.start << ", " << c.count;
  }
  EXPECT_EQ(Text(STR_MID(RtString(), 0, -1)), "");
}

TEST(StringSlice, MidCopiesEmbeddedNulBytes) {
  RtString text("ab");
  text += STR_CHR(0);
  text += "cd";
  EXPECT_EQ(Text(STR_MID(text, 1, 3)), "b\0c"s);
}

// The first byte is read as unsigned, so "\xFF" gives 255. An empty text gives 0.
TEST(StringSlice, AscReadsTheFirstByteUnsigned) {
  EXPECT_EQ(STR_ASC(""), 0);
  EXPECT_EQ(STR_ASC("A"), 65);
  EXPECT_EQ(STR_ASC("Zebra"), 90);
  EXPECT_EQ(STR_ASC("\xE9t\xE9"), 233);
  EXPECT_EQ(STR_ASC("\xFF"), 255);
}

TEST(StringSlice, ChrKeepsTheLowByteAndAlwaysHasLengthOne) {
  const struct {
    RtInt code;
    std::string text;
  } cases[] = {{65, "A"}, {321, "A"}, {0, "\0"s}, {255, "\xFF"}, {-1, "\xFF"}, {-191, "A"}};
  for (const auto& c : cases) {
    const RtString one = STR_CHR(c.code);
    EXPECT_EQ(Text(one), c.text) << c.code;
    EXPECT_EQ(STR_ASC(one), static_cast<unsigned char>(c.text[0])) << c.code;
  }
}

}  // namespace
