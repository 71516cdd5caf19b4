// Case conversion and trimming of trailing control bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ravelin.h"
#include "value_text.h"

namespace {

// The bytes are written through WritableBuffer, and then Truncate sets the length to the exact
// byte count. This is how embedded NULs get in, which a C text could not carry.
RtString FromBytes(const std::string& bytes) {
  RtString s;
  std::memcpy(s.WritableBuffer(static_cast<std::uint32_t>(bytes.size())), bytes.data(),
              bytes.size());
  s.Truncate(static_cast<std::int64_t>(bytes.size()));
  return s;
}

// Only 'a'..'z' and 'A'..'Z' change. Bytes above 127 stay as they are. The conversion runs over
// the whole length, past embedded NULs, and an empty text stays empty.
TEST(StringCase, OnlyAsciiLettersChangeOverTheWholeLength) {
  const struct {
    std::string text;
    std::string upper;
    std::string lower;
  } cases[] = {
      {"Hello, World! 09", "HELLO, WORLD! 09", "hello, world! 09"},
      {"@[`{azAZ", "@[`{AZAZ", "@[`{azaz"},  // the neighbours of the letter ranges stay
      {"\xe4\xc4\xff", "\xe4\xc4\xff", "\xe4\xc4\xff"},
      {std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const RtString original = FromBytes(c.text);
    EXPECT_EQ(Text(STR_UPPER(original)), c.upper);
    EXPECT_EQ(Text(STR_LOWER(original)), c.lower);
    EXPECT_EQ(Text(original), c.text) << "the copying forms leave the source alone";

    RtString inPlace = FromBytes(c.text);
    STR_UPPER_IN_PLACE(inPlace);
    EXPECT_EQ(Text(inPlace), c.upper);
    // Lowering the already upper-cased text must give the lower form, since only letters were
    // changed.
    STR_LOWER_IN_PLACE(inPlace);
    EXPECT_EQ(Text(inPlace), std::string(c.lower));
  }
}

// Bytes are removed from the end until a byte from 32 to 127 is reached. A text made only of such
// bytes becomes empty.
TEST(StringCase, TrimControlDropsTrailingBytesBelow32AndAbove127) {
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"line\r\n", "line"},
      {"tab \t", "tab "},  // a blank is not a control byte
      {"caf\xe9", "caf"},
      {"a\x1f"
       "b",
       "a\x1f"
       "b"},  // only the end is trimmed
      {std::string("x\0\0", 3), "x"},
      {"\n\x01\x80", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    RtString s = FromBytes(c.text);
    STR_TRIM_CONTROL(s);
    EXPECT_EQ(Text(s), c.trimmed);
    // The terminator must follow the new end, so that Data() can still be read as a C text.
    EXPECT_EQ(s.Data()[s.Length()], '\0');
  }
}

}  // namespace
