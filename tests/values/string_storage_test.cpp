// RtString construction, assignment, growth and the outside-writer buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "ravelin.h"

namespace {

// The string's bytes by length, embedded NULs included.
std::string Bytes(const RtString& s) { return std::string(s.data(), s.length()); }

// "a\0b"-style strings: written through the outside-writer path.
RtString WithEmbeddedNul(const char* bytes, std::uint32_t length) {
  RtString s;
  std::memcpy(s.writableBuffer(length), bytes, length);
  s.truncate(length);
  return s;
}

void ExpectInvariants(const RtString& s) {
  ASSERT_NE(s.data(), nullptr);
  EXPECT_EQ(s.data()[s.length()], '\0');
  if (s.capacity() == 0) {
    EXPECT_EQ(s.data(), RtString::sharedEmptyText);
    EXPECT_EQ(s.length(), 0u);
  } else {
    EXPECT_NE(s.data(), RtString::sharedEmptyText);
    EXPECT_LT(s.length(), s.capacity());
  }
}

void ExpectSharedEmpty(const RtString& s) {
  EXPECT_EQ(s.data(), RtString::sharedEmptyText);
  EXPECT_EQ(s.capacity(), 0u);
  EXPECT_EQ(s.length(), 0u);
}

TEST(StringStorage, EmptyStringsShareOneTextAndNeverAllocate) {
  ExpectSharedEmpty(RtString());
  ExpectSharedEmpty(RtString(""));
  ExpectSharedEmpty(RtString(static_cast<const char*>(nullptr)));

  RtString s("text");
  s.clear();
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
    EXPECT_EQ(s.length(), c.length);
    EXPECT_EQ(s.capacity(), c.capacity) << "length " << c.length;
    EXPECT_EQ(Bytes(s), text);
    ExpectInvariants(s);
  }
}

TEST(StringStorage, CopiesTakeEveryByteUpToTheLength) {
  const RtString original = WithEmbeddedNul("a\0b", 3);
  ASSERT_EQ(original.length(), 3u);

  const RtString copy(original);
  EXPECT_EQ(Bytes(copy), std::string("a\0b", 3));
  EXPECT_NE(copy.data(), original.data());
  EXPECT_EQ(copy.capacity(), 16u);

  RtString assigned("something longer than the source");
  assigned = original;
  EXPECT_EQ(Bytes(assigned), std::string("a\0b", 3));
  EXPECT_EQ(assigned.capacity(), 4u) << "assignment allocates exactly length + 1";
}

TEST(StringStorage, AssignmentFromTextAllocatesExactly) {
  RtString s;
  s = "hello";
  EXPECT_EQ(Bytes(s), "hello");
  EXPECT_EQ(s.capacity(), 6u);
  ExpectInvariants(s);
}

TEST(StringStorage, AssignmentFromItsOwnBytes) {
  RtString s("abcdef");
  s = s.data() + 2;
  EXPECT_EQ(Bytes(s), "cdef");

  RtString& alias = s;
  s = alias;
  EXPECT_EQ(Bytes(s), "cdef");
  ExpectInvariants(s);
}

TEST(StringStorage, MovingHandsOverTheBufferAndLeavesTheSharedEmptyText) {
  RtString source("moved text");
  const char* buffer = source.data();

  RtString target(std::move(source));
  EXPECT_EQ(target.data(), buffer);
  EXPECT_EQ(Bytes(target), "moved text");
  ExpectSharedEmpty(source);

  RtString other("old");
  other = std::move(target);
  EXPECT_EQ(other.data(), buffer);
  ExpectSharedEmpty(target);

  RtString& self = other;
  other = std::move(self);
  EXPECT_EQ(Bytes(other), "moved text");
}

TEST(StringStorage, ReserveCapacityRule) {
  const struct {
    std::uint32_t n;
    std::uint32_t capacity;
  } cases[] = {{0, 0}, {1, 16}, {14, 16}, {15, 32}, {16, 32}, {30, 32}, {31, 48}, {63, 80}};
  for (const auto& c : cases) {
    RtString s;
    s.reserve(c.n, true);
    EXPECT_EQ(s.capacity(), c.capacity) << "reserve(" << c.n << ")";
    ExpectInvariants(s);
  }
}

TEST(StringStorage, ReserveKeepsOrDropsTheContents) {
  RtString kept("abc");
  kept.reserve(40, true);
  EXPECT_EQ(Bytes(kept), "abc");
  EXPECT_EQ(kept.capacity(), 48u);
  ExpectInvariants(kept);

  RtString dropped("abc");
  dropped.reserve(40, false);
  EXPECT_EQ(dropped.length(), 0u);
  EXPECT_EQ(dropped.capacity(), 48u);
  ExpectInvariants(dropped);

  // Enough room already: nothing happens, not even to the contents.
  RtString roomy("abc");
  const char* buffer = roomy.data();
  roomy.reserve(14, false);
  EXPECT_EQ(roomy.data(), buffer);
  EXPECT_EQ(Bytes(roomy), "abc");
}

TEST(StringStorage, OutsideWriterFillsTheBufferAndRemeasureFindsTheLength) {
  RtString s("ab");
  char* buffer = s.writableBuffer(20);
  EXPECT_EQ(std::string(buffer), "ab") << "the buffer keeps the contents";
  std::snprintf(buffer, 21, "%s", "written outside");
  s.remeasure();
  EXPECT_EQ(Bytes(s), "written outside");
  ExpectInvariants(s);

  // A writer that fills every byte leaves no terminator: the last byte becomes one.
  std::memset(s.writableBuffer(20), 'x', s.capacity());
  s.remeasure();
  EXPECT_EQ(s.length(), s.capacity() - 1);
  EXPECT_EQ(Bytes(s), std::string(s.capacity() - 1, 'x'));
  ExpectInvariants(s);
}

TEST(StringStorage, WritableBufferOfAnEmptyStringIsOwned) {
  RtString s;
  char* buffer = s.writableBuffer(0);
  EXPECT_NE(buffer, RtString::sharedEmptyText);
  buffer[0] = '\0';
  s.remeasure();
  EXPECT_EQ(s.length(), 0u);
  ExpectInvariants(s);

  RtString shared;
  shared.remeasure();
  ExpectSharedEmpty(shared);
}

TEST(StringStorage, TruncateOnlyWithinTheCapacity) {
  const struct {
    std::int64_t n;
    std::uint32_t length;
  } cases[] = {{-1, 6}, {0, 0}, {3, 3}, {6, 6}, {15, 15}, {16, 6}, {1LL << 40, 6}};
  for (const auto& c : cases) {
    RtString s("abcdef");  // capacity 16
    if (c.n > 6 && c.n < 16) std::memset(s.writableBuffer(15), 'z', 16);
    s.truncate(c.n);
    EXPECT_EQ(s.length(), c.length) << "truncate(" << c.n << ")";
    ExpectInvariants(s);
  }

  RtString empty;
  empty.truncate(0);
  ExpectSharedEmpty(empty);
}

TEST(StringStorage, AppendingNothingChangesNothing) {
  RtString s;
  s += "";
  s += RtString();
  s += static_cast<const char*>(nullptr);
  ExpectSharedEmpty(s);

  RtString t("abc");
  const char* buffer = t.data();
  t += "";
  EXPECT_EQ(t.data(), buffer);
  EXPECT_EQ(Bytes(t), "abc");
}

TEST(StringStorage, AppendingGrowsByTheCapacityRule) {
  RtString s;
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    const char piece[2] = {static_cast<char>('a' + i % 26), '\0'};
    s += piece;
    expected += piece;
    ASSERT_EQ(Bytes(s), expected);
    // One byte at a time, the buffer grows only when the terminator no longer
    // fits, so it is always the smallest multiple of 16 that holds it.
    ASSERT_EQ(s.capacity(), (s.length() + 16) & ~15u) << "length " << s.length();
    ExpectInvariants(s);
  }
}

TEST(StringStorage, AppendingItsOwnBytes) {
  RtString s("abcdefghij");  // capacity 16: the second append reallocates
  s += s;
  EXPECT_EQ(Bytes(s), "abcdefghijabcdefghij");
  s += s.data() + 15;
  EXPECT_EQ(Bytes(s), "abcdefghijabcdefghijfghij");

  RtString embedded = WithEmbeddedNul("x\0y", 3);
  embedded += embedded;
  EXPECT_EQ(Bytes(embedded), std::string("x\0yx\0y", 6));
  ExpectInvariants(embedded);
}

}  // namespace
