// String arrays: dimensioning, resetting, keeping redimension and appending.
#include <gtest/gtest.h>

#include <string>

#include "values/fatal_exit.h"
#include "value_text.h"

namespace {

bool AllEmpty(const RtStringArray& a) {
  // The check goes over every slot up to the capacity, not only the dimensioned ones, so leftovers
  // past the shape would also be caught.
  for (std::int32_t i = 0; i < a.Capacity(); ++i) {
    if (a.Elements()[i].Length() != 0) return false;
  }
  return true;
}

// These tests expect fatal errors with codes, so they run in the FatalPathTest fixture.
class StringArrayTest : public values_test::FatalPathTest {};

TEST_F(StringArrayTest, CapacityComesIn64s) {
  const struct {
    std::int32_t d1, d2;
    std::int32_t capacity;
  } cases[] = {{1, 0, 64}, {63, 0, 64}, {64, 0, 128}, {10, 10, 128}, {0, 0, 64}, {-5, 0, 64}};
  for (const auto& c : cases) {
    RtStringArray a;
    a.Redim(c.d1, c.d2);
    EXPECT_EQ(a.Capacity(), c.capacity) << c.d1 << "x" << c.d2;
    EXPECT_TRUE(AllEmpty(a));
  }
}

TEST_F(StringArrayTest, RedimensionEmptiesEveryElementWhetherReusedOrReplaced) {
  RtStringArray a;
  a.Redim(100);
  for (int i = 0; i < 100; ++i) a(i) = "filled";
  // The pointer is kept so the test can tell reused storage from new storage.
  const RtString* block = a.Elements();

  a.Redim(5, 5);
  EXPECT_EQ(a.Elements(), block) << "a smaller shape reuses the storage";
  EXPECT_TRUE(AllEmpty(a));

  for (int i = 0; i < 5; ++i) a(i, i) = "filled";
  // 300 elements exceed the capacity of 128, so new storage of 64 * (300 / 64 + 1) = 320 is
  // needed.
  a.Redim(300);
  EXPECT_EQ(a.Capacity(), 320);
  EXPECT_TRUE(AllEmpty(a));
}

TEST_F(StringArrayTest, AccessFollowsTheArrayRules) {
  RtStringArray a;
  a.Redim(3, 2);
  a(2, 1) = "corner";
  // -1 stands for the last index of its dimension, so on a dimension of 3 it is 2.
  a(-1, 0) = "last";
  EXPECT_EQ(Text(a(2, 1)), "corner");
  EXPECT_EQ(Text(a(2, 0)), "last");
  EXPECT_EQ(ARRAY_BOUNDS(a, 1), 2);

  // Out-of-range indices, the wrong number of indices and any access to an undimensioned array all
  // fail with code 9. An oversized shape fails with code 7.
  EXPECT_FATAL_ERROR(a(3, 0), 9);
  EXPECT_FATAL_ERROR(a(0, 2), 9);
  EXPECT_FATAL_ERROR(a(0, 0, 1), 9);
  const RtStringArray none;
  EXPECT_FATAL_ERROR(none(0), 9);
  EXPECT_FATAL_ERROR(a.Redim(65536, 65536), 7);
}

TEST_F(StringArrayTest, AppendGrowsAOneDimensionalArrayInOrder) {
  RtStringArray a;
  for (int i = 0; i < 1000; ++i) {
    a.Append(IntToText(i));
    ASSERT_EQ(a.Dim1(), i + 1);
    ASSERT_EQ(a.Rank(), 1);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Text(a(i)), std::to_string(i));

  RtStringArray fixed;
  fixed.Assign({"a", "b"});
  fixed.Append("c");
  EXPECT_EQ(Text(fixed(-1)), "c");
  EXPECT_EQ(Text(fixed(0)), "a");
}

// Append takes a reference into the array's own storage. Because 64 elements fill the capacity,
// the append moves every element, and the appended value must survive that move.
TEST_F(StringArrayTest, AppendingOneOfItsOwnElementsAcrossAGrowth) {
  RtStringArray a;
  a.Redim(64);  // full: the next append moves every element
  a(0) = "first element, long enough to own a buffer";
  a.Append(a(0));
  EXPECT_EQ(Text(a(64)), "first element, long enough to own a buffer");
  EXPECT_EQ(Text(a(0)), "first element, long enough to own a buffer");
}

// Append requires a rank of 1. A three-index shape is rejected with code 8, even when its middle
// dimension is zero.
TEST_F(StringArrayTest, AppendToAMultiDimensionalArrayIsFatal) {
  RtStringArray a;
  a.Redim(2, 2);
  EXPECT_FATAL_ERROR(a.Append("x"), 8);
  a.Redim(2, 0, 3);
  EXPECT_FATAL_ERROR(a.Append("x"), 8);
}

// RedimKeep keeps only the indices that exist in both shapes. Going from one dimension to 2x2,
// element i moves to (i, 0). RedimKeep(0) leaves rank 0, after which Append starts a fresh
// one-dimensional array.
TEST_F(StringArrayTest, KeepingRedimensionKeepsSharedIndicesOnly) {
  RtStringArray a;
  a.Assign({"a", "b", "c", "d"});
  a.RedimKeep(2);
  EXPECT_EQ(Text(a(1)), "b");
  a.RedimKeep(4);
  EXPECT_EQ(Text(a(2)), "") << "dropped elements do not come back";
  EXPECT_EQ(Text(a(3)), "");

  a.RedimKeep(2, 2);
  EXPECT_EQ(Text(a(0, 0)), "a");
  EXPECT_EQ(Text(a(1, 0)), "b");
  EXPECT_EQ(Text(a(1, 1)), "");

  a.RedimKeep(0);
  EXPECT_EQ(a.Rank(), 0);
  a.Append("again");
  EXPECT_EQ(a.Dim1(), 1);
  EXPECT_EQ(Text(a(0)), "again");
}

TEST_F(StringArrayTest, CopyingAndMoving) {
  RtStringArray source;
  source.Assign({"one", "two"});

  RtStringArray copy;
  copy.Redim(500);
  // Assignment replaces both the shape and the contents of the larger array. Changing the copy
  // afterwards does not touch the source.
  copy = source;
  EXPECT_EQ(copy.Dim1(), 2);
  EXPECT_EQ(Text(copy(1)), "two");
  copy(1) = "changed";
  EXPECT_EQ(Text(source(1)), "two");

  const RtStringArray& self = copy;
  copy = self;
  EXPECT_EQ(Text(copy(1)), "changed");

  const RtString* block = source.Elements();
  // A move hands over the storage itself and leaves the source with no elements and a size of 0.
  RtStringArray moved(std::move(source));
  EXPECT_EQ(moved.Elements(), block);
  EXPECT_EQ(source.Elements(), nullptr);
  EXPECT_EQ(source.Dim1(), 0);

  copy = std::move(moved);
  EXPECT_EQ(copy.Elements(), block);
  EXPECT_EQ(Text(copy(0)), "one");
}

}  // namespace
