// RtString construction, assignment, growth and the outside-writer buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "ravelin.h"
#include "value_text.h"

namespace {

// The string's bytes by length, embedded NULs included.
// "a\0b"-style strings: written through the outside-writer path.
RtString WithEmbeddedNul(const char* bytes, std::uint32_t length) {
  RtString s;
  std::memcpy(s.WritableBuffer(length), bytes, length);
  // Truncate sets the length to the given count without searching for a terminator, so the NUL
  // inside the bytes stays part of the string.
  s.Truncate(length);
  return s;
}

// The invariants every string keeps: Data is never null, and a terminator sits at
// Data()[Length()]. A capacity of 0 means the shared empty text with length 0; any other capacity
// means an owned buffer with room for the terminator after the last byte.
void ExpectInvariants(const RtString& s) {
  ASSERT_NE(s.Data(), nullptr);
  EXPECT_EQ(s.Data()[s.Length()], '\0');
  if (s.Capacity() == 0) {
    EXPECT_EQ(s.Data(), RtString::sharedEmptyText);
    EXPECT_EQ(s.Length(), 0u);
  } else {
    EXPECT_NE(s.Data(), RtString::sharedEmptyText);
    EXPECT_LT(s.Length(), s.Capacity());
  }
}

void ExpectSharedEmpty(const RtString& s) {
  EXPECT_EQ(s.Data(), RtString::sharedEmptyText);
  EXPECT_EQ(s.Capacity(), 0u);
  EXPECT_EQ(s.Length(), 0u);
}

TEST(StringStorage, EmptyStringsShareOneTextAndNeverAllocate) {
  ExpectSharedEmpty(RtString());
  ExpectSharedEmpty(RtString(""));
  ExpectSharedEmpty(RtString(static_cast<const char*>(nullptr)));

  RtString s("text");
  s.Clear();
  ExpectSharedEmpty(s);

  s = "";
  ExpectSharedEmpty(s);
  s = "abc";
  s = static_cast<const char*>(nullptr);
  ExpectSharedEmpty(s);
}

TEST(StringStorage, ConstructionRoundsCapacityPastTheNextMultipleOf16) {
  const struct {
    std::uint32_t length;
    std::uint32_t capacity;
  } cases[] = {{1, 16}, {14, 16}, {15, 32}, {16, 32}, {30, 32}, {31, 48}, {63, 80}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    const RtString s(text.c_str());
    EXPECT_EQ(s.Length(), c.length);
    EXPECT_EQ(s.Capacity(), c.capacity) << "length " << c.length;
    EXPECT_EQ(Text(s), text);
    ExpectInvariants(s);
  }
}

TEST(StringStorage, CopiesTakeEveryByteUpToTheLength) {
  const RtString original = WithEmbeddedNul("a\0b", 3);
  ASSERT_EQ(original.Length(), 3u);

  const RtString copy(original);
  EXPECT_EQ(Text(copy), std::string("a\0b", 3));
  EXPECT_NE(copy.Data(), original.Data());
  // A copy follows the construction rule: length 3 gives (3 + 1 + 16) & ~15 = 16.
  EXPECT_EQ(copy.Capacity(), 16u);

  RtString assigned("something longer than the source");
  assigned = original;
  EXPECT_EQ(Text(assigned), std::string("a\0b", 3));
  EXPECT_EQ(assigned.Capacity(), 4u) << "assignment allocates exactly length + 1";
}

TEST(StringStorage, AssignmentFromTextAllocatesExactly) {
  RtString s;
  s = "hello";
  EXPECT_EQ(Text(s), "hello");
  EXPECT_EQ(s.Capacity(), 6u);
  ExpectInvariants(s);
}

TEST(StringStorage, AssignmentFromItsOwnBytes) {
  RtString s("abcdef");
  // The source points into s's own buffer, so the new contents must be taken before that buffer is
  // replaced.
  s = s.Data() + 2;
  EXPECT_EQ(Text(s), "cdef");

  RtString& alias = s;
  // Self-assignment through a reference must leave the contents as they were.
  s = alias;
  EXPECT_EQ(Text(s), "cdef");
  ExpectInvariants(s);
}

TEST(StringStorage, MovingHandsOverTheBufferAndLeavesTheSharedEmptyText) {
  RtString source("moved text");
  const char* buffer = source.Data();

  RtString target(std::move(source));
  EXPECT_EQ(target.Data(), buffer);
  EXPECT_EQ(Text(target), "moved text");
  ExpectSharedEmpty(source);

  RtString other("old");
  other = std::move(target);
  EXPECT_EQ(other.Data(), buffer);
  ExpectSharedEmpty(target);

  RtString& self = other;
  // A self-move must not hand the buffer away and leave s empty.
  other = std::move(self);
  EXPECT_EQ(Text(other), "moved text");
}

TEST(StringStorage, ReserveCapacityRule) {
  const struct {
    std::uint32_t n;
    std::uint32_t capacity;
  } cases[] = {{0, 0}, {1, 16}, {14, 16}, {15, 32}, {16, 32}, {30, 32}, {31, 48}, {63, 80}};
  for (const auto& c : cases) {
    RtString s;
    s.Reserve(c.n, true);
    EXPECT_EQ(s.Capacity(), c.capacity) << "reserve(" << c.n << ")";
    ExpectInvariants(s);
  }
}

TEST(StringStorage, ReserveKeepsOrDropsTheContents) {
  RtString kept("abc");
  kept.Reserve(40, true);
  EXPECT_EQ(Text(kept), "abc");
  // (40 + 1 + 16) & ~15 = 48. With the second argument true, the old bytes are copied across.
  EXPECT_EQ(kept.Capacity(), 48u);
  ExpectInvariants(kept);

  RtString dropped("abc");
  // With false, the new buffer starts empty.
  dropped.Reserve(40, false);
  EXPECT_EQ(dropped.Length(), 0u);
  EXPECT_EQ(dropped.Capacity(), 48u);
  ExpectInvariants(dropped);

  // Enough room already: nothing happens, not even to the contents.
  RtString roomy("abc");
  const char* buffer = roomy.Data();
  roomy.Reserve(14, false);
  EXPECT_EQ(roomy.Data(), buffer);
  EXPECT_EQ(Text(roomy), "abc");
}

TEST(StringStorage, OutsideWriterFillsTheBufferAndRemeasureFindsTheLength) {
  RtString s("ab");
  char* buffer = s.WritableBuffer(20);
  EXPECT_EQ(std::string(buffer), "ab") << "the buffer keeps the contents";
  // The buffer holds at least the requested 20 bytes plus a terminator, hence the bound of 21.
  std::snprintf(buffer, 21, "%s", "written outside");
  s.Remeasure();
  EXPECT_EQ(Text(s), "written outside");
  ExpectInvariants(s);

  // A writer that fills every byte leaves no terminator: the last byte becomes one.
  std::memset(s.WritableBuffer(20), 'x', s.Capacity());
  // Remeasure finds no NUL within the capacity, so it writes one into the last byte, leaving
  // length = capacity - 1.
  s.Remeasure();
  EXPECT_EQ(s.Length(), s.Capacity() - 1);
  EXPECT_EQ(Text(s), std::string(s.Capacity() - 1, 'x'));
  ExpectInvariants(s);
}

TEST(StringStorage, WritableBufferOfAnEmptyStringIsOwned) {
  RtString s;
  // Even a zero-size request returns an owned buffer, so writing through it never touches the
  // shared empty text.
  char* buffer = s.WritableBuffer(0);
  EXPECT_NE(buffer, RtString::sharedEmptyText);
  buffer[0] = '\0';
  s.Remeasure();
  EXPECT_EQ(s.Length(), 0u);
  ExpectInvariants(s);

  RtString shared;
  // Remeasure on the shared empty text leaves it shared rather than allocating.
  shared.Remeasure();
  ExpectSharedEmpty(shared);
}

TEST(StringStorage, TruncateOnlyWithinTheCapacity) {
  const struct {
    std::int64_t n;
    std::uint32_t length;
  } cases[] = {{-1, 6}, {0, 0}, {3, 3}, {6, 6}, {15, 15}, {16, 6}, {1LL << 40, 6}};
  for (const auto& c : cases) {
    RtString s("abcdef");  // capacity 16
    // Counts between the old length and the capacity would expose bytes never written. Filling the
    // whole buffer with 'z' makes them defined; WritableBuffer(15) keeps the capacity at 16.
    if (c.n > 6 && c.n < 16) std::memset(s.WritableBuffer(15), 'z', 16);
    s.Truncate(c.n);
    EXPECT_EQ(s.Length(), c.length) << "truncate(" << c.n << ")";
    ExpectInvariants(s);
  }

  RtString empty;
  // Truncating the shared empty text to 0 must not allocate.
  empty.Truncate(0);
  ExpectSharedEmpty(empty);
}

TEST(StringStorage, AppendingNothingChangesNothing) {
  RtString s;
  s += "";
  s += RtString();
  // A null pointer appends nothing, like an empty string.
  s += static_cast<const char*>(nullptr);
  ExpectSharedEmpty(s);

  RtString t("abc");
  const char* buffer = t.Data();
  t += "";
  // An append of nothing keeps the same buffer.
  EXPECT_EQ(t.Data(), buffer);
  EXPECT_EQ(Text(t), "abc");
}

TEST(StringStorage, AppendingGrowsByTheCapacityRule) {
  RtString s;
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    const char piece[2] = {static_cast<char>('a' + i % 26), '\0'};
    s += piece;
    expected += piece;
    ASSERT_EQ(Text(s), expected);
    // One byte at a time, the buffer grows only when the terminator no longer
    // fits, so it is always the smallest multiple of 16 that holds it.
    ASSERT_EQ(s.Capacity(), (s.Length() + 16) & ~15u) << "length " << s.Length();
    ExpectInvariants(s);
  }
}

TEST(StringStorage, AppendingItsOwnBytes) {
  RtString s("abcdefghij");  // capacity 16: the second append reallocates
  s += s;
  EXPECT_EQ(Text(s), "abcdefghijabcdefghij");
  // The source is "fghij" inside s's own buffer, which this append may reallocate before the bytes
  // are copied.
  s += s.Data() + 15;
  EXPECT_EQ(Text(s), "abcdefghijabcdefghijfghij");

  RtString embedded = WithEmbeddedNul("x\0y", 3);
  // The self-append copies by length, so the embedded NUL and the byte after it are both repeated.
  embedded += embedded;
  EXPECT_EQ(Text(embedded), std::string("x\0yx\0y", 6));
  ExpectInvariants(embedded);
}

}  // namespace
