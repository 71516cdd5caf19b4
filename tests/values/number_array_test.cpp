// Number arrays (RtArray and RtIntArray): dimensioning, storage, element access.
#include <gtest/gtest.h>

#include "values/fatal_exit.h"

namespace {

// Four extents; 0 marks an extent that is not used.
struct Shape {
  std::int32_t d1, d2, d3, d4;
};

template <typename Array>
void ExpectShape(const Array& a, Shape s, std::int32_t rank) {
  EXPECT_EQ(a.Dim1(), s.d1);
  EXPECT_EQ(a.Dim2(), s.d2);
  EXPECT_EQ(a.Dim3(), s.d3);
  EXPECT_EQ(a.Dim4(), s.d4);
  EXPECT_EQ(a.Rank(), rank);
}

// Scans the whole capacity, not just the current shape, so values left behind by an earlier,
// larger shape would show.
template <typename Array>
bool AllZero(const Array& a) {
  for (std::int32_t i = 0; i < a.Capacity(); ++i) {
    if (a.Elements()[i] != 0) return false;
  }
  return true;
}

// Behaviour both element types share.
template <typename Array>
class NumberArrayTest : public values_test::FatalPathTest {};
using ArrayTypes = ::testing::Types<RtArray, RtIntArray>;
// Every typed test below runs once for RtArray and once for RtIntArray.
TYPED_TEST_SUITE(NumberArrayTest, ArrayTypes);

// Rank is the position of the last nonzero extent, so a zero in between still counts: {2, 0, 4, 0}
// has rank 3 and {2, 0, 0, 1} rank 4.
TYPED_TEST(NumberArrayTest, RankFollowsTheLastUsedExtent) {
  const struct {
    Shape shape;
    std::int32_t rank;
  } cases[] = {{{5, 0, 0, 0}, 1}, {{2, 3, 0, 0}, 2}, {{2, 3, 4, 0}, 3},
               {{2, 3, 4, 5}, 4}, {{2, 0, 4, 0}, 3}, {{2, 0, 0, 1}, 4}};
  for (const auto& c : cases) {
    TypeParam a;
    a.Redim(c.shape.d1, c.shape.d2, c.shape.d3, c.shape.d4);
    ExpectShape(a, c.shape, c.rank);
  }
}

TYPED_TEST(NumberArrayTest, NoFirstExtentMeansAnEmptyInlineArray) {
  // Includes INT32_MIN, built as -2147483647 - 1 to stay an int expression.
  for (const std::int32_t d1 : {0, -1, -2147483647 - 1}) {
    TypeParam a;
    // 60 elements need a heap block; a non-positive first extent then drops back to inline storage
    // of capacity 8 and zeroes every extent, the 4 included.
    a.Redim(20, 3);  // start from a heap block
    a.Redim(d1, 4);
    ExpectShape(a, {0, 0, 0, 0}, 0);
    EXPECT_EQ(a.Capacity(), 8);
    EXPECT_TRUE(a.UsesInlineStorage());
    EXPECT_EQ(ARRAY_BOUNDS(a, 0), 0);
  }
}

// The first index varies fastest: i2 strides by 2, i3 by 2 * 3 = 6 and i4 by 24, the values
// Count1, Count12 and Count123 give; e.g. (1, 2, 3, 4) sits at 1 + 4 + 18 + 96 = 119.
TYPED_TEST(NumberArrayTest, ElementsLieAtTheirStrideOffsets) {
  TypeParam a;
  a.Redim(2, 3, 4, 5);
  EXPECT_EQ(a.Count1(), 2);
  EXPECT_EQ(a.Count12(), 6);
  EXPECT_EQ(a.Count123(), 24);
  for (int i4 = 0; i4 < 5; ++i4)
    for (int i3 = 0; i3 < 4; ++i3)
      for (int i2 = 0; i2 < 3; ++i2)
        for (int i1 = 0; i1 < 2; ++i1) a(i1, i2, i3, i4) = 1 + i1 + 10 * i2 + 100 * i3 + 1000 * i4;
  for (int i4 = 0; i4 < 5; ++i4)
    for (int i3 = 0; i3 < 4; ++i3)
      for (int i2 = 0; i2 < 3; ++i2)
        for (int i1 = 0; i1 < 2; ++i1)
          ASSERT_EQ(a.Elements()[i1 + 2 * i2 + 6 * i3 + 24 * i4],
                    1 + i1 + 10 * i2 + 100 * i3 + 1000 * i4);
}

// With d2 = 0, each of the twelve (i1, i3) pairs is expected to keep its own slot, so the zero
// middle extent must not collapse the stride of i3 to 0.
TYPED_TEST(NumberArrayTest, AnUnusedMiddleExtentDoesNotMakeElementsShareStorage) {
  TypeParam a;
  a.Redim(3, 0, 4);
  for (int i3 = 0; i3 < 4; ++i3) {
    for (int i1 = 0; i1 < 3; ++i1) {
      a(i1, 0, i3) = 1 + i1 + 3 * i3;
    }
  }
  for (int i3 = 0; i3 < 4; ++i3)
    for (int i1 = 0; i1 < 3; ++i1) EXPECT_EQ(a(i1, 0, i3), 1 + i1 + 3 * i3);
}

// Only the first index counts from the end: of three elements, -1 is the last and -3 the first,
// while -4 or a negative later index is out of bounds.
TYPED_TEST(NumberArrayTest, NegativeFirstIndexCountsFromTheEnd) {
  TypeParam a;
  a.Assign({1, 2, 3});
  EXPECT_EQ(a(-1), 3);
  EXPECT_EQ(a(-3), 1);

  TypeParam grid;
  grid.Redim(2, 2);
  grid(1, 1) = 9;
  EXPECT_EQ(grid(-1, 1), 9);
}

// Error 9 is "out of bounds"; an index into an unused extent must be 0, so i3 = 1 fails.
TYPED_TEST(NumberArrayTest, OutOfBoundsAccessIsFatal) {
  TypeParam a;
  a.Redim(3, 2);
  const struct {
    std::int32_t i1, i2, i3, i4;
  } cases[] = {{3, 0, 0, 0},  {-4, 0, 0, 0}, {0, 2, 0, 0},
               {0, -1, 0, 0}, {0, 0, 1, 0},  {0, 0, 0, -1}};
  for (const auto& c : cases) {
    EXPECT_FATAL_ERROR(a(c.i1, c.i2, c.i3, c.i4), 9);
  }
  // An array that was never dimensioned has no element 0.
  const TypeParam none;
  EXPECT_FATAL_ERROR(none(0), 9);
}

// Error 7 is "out of memory": 65536 * 65536 is 2^32 elements, past 32 bits, and a single extent of
// INT32_MAX fails once rounded up to capacity.
TYPED_TEST(NumberArrayTest, OversizedShapesFailAsOutOfMemory) {
  TypeParam a;
  EXPECT_FATAL_ERROR(a.Redim(65536, 65536), 7);
  EXPECT_FATAL_ERROR(a.Redim(2147483647, 2147483647, 2147483647, 2147483647), 7);
  EXPECT_FATAL_ERROR(a.Redim(2147483647), 7);  // its capacity would pass 32 bits
}

// Copies are deep: target takes source's extents and elements and later writes stay apart;
// source(-1, 0) wrote (3, 0).
TYPED_TEST(NumberArrayTest, AssignmentTakesTheExtentsAndElements) {
  TypeParam source;
  source.Redim(4, 5);
  source(3, 4) = 7;
  source(-1, 0) = 5;

  TypeParam target;
  target.Assign({1, 2});
  target = source;
  ExpectShape(target, {4, 5, 0, 0}, 2);
  EXPECT_EQ(target(3, 4), 7);
  EXPECT_EQ(target(3, 0), 5);
  target(0, 0) = 1;
  EXPECT_EQ(source(0, 0), 0) << "the copy is independent";

  const TypeParam& self = target;
  // Assigning an array to itself must keep its elements.
  target = self;
  EXPECT_EQ(target(3, 4), 7);

  TypeParam copied(source);
  EXPECT_EQ(copied(3, 4), 7);
}

// A moved inline array has its elements copied into the target's own inline storage, while a moved
// heap array hands over the same block; either way the source is left with no elements and rank 0.
TYPED_TEST(NumberArrayTest, MovingTakesTheStorage) {
  TypeParam small;
  small.Assign({4, 5});
  TypeParam movedSmall(std::move(small));
  EXPECT_TRUE(movedSmall.UsesInlineStorage());
  EXPECT_EQ(movedSmall(1), 5);
  EXPECT_EQ(small.Elements(), nullptr);
  EXPECT_EQ(small.Rank(), 0);

  TypeParam large;
  large.Redim(100);
  large(99) = 3;
  const auto* block = large.Elements();
  TypeParam movedLarge;
  movedLarge.Assign({1});
  movedLarge = std::move(large);
  EXPECT_EQ(movedLarge.Elements(), block);
  EXPECT_EQ(movedLarge(99), 3);
  EXPECT_EQ(large.Elements(), nullptr);
}

TYPED_TEST(NumberArrayTest, AssignFromAListOrFromItsOwnElements) {
  TypeParam a;
  a.Assign({3, 1, 4, 1, 5});
  ExpectShape(a, {5, 0, 0, 0}, 1);
  EXPECT_EQ(a(2), 4);

  // Copies from the array's own storage: elements 2 to 4, {4, 1, 5}, must be read before they are
  // overwritten.
  a.Assign(a.Elements() + 2, 3);
  ExpectShape(a, {3, 0, 0, 0}, 1);
  EXPECT_EQ(a(0), 4);
  EXPECT_EQ(a(2), 5);

  a.Assign({});
  EXPECT_EQ(a.Rank(), 0);
}

// RedimKeep keeps values by index, not by storage order: from 3 x 2 to 2 x 3, column i1 = 2 is
// dropped and the new row i2 = 2 starts at 0.
TYPED_TEST(NumberArrayTest, KeepingRedimensionKeepsSharedIndices) {
  TypeParam a;
  a.Redim(3, 2);
  for (int i2 = 0; i2 < 2; ++i2)
    for (int i1 = 0; i1 < 3; ++i1) a(i1, i2) = 1 + i1 + 10 * i2;

  a.RedimKeep(2, 3);
  ExpectShape(a, {2, 3, 0, 0}, 2);
  const int expected[3][2] = {{1, 2}, {11, 12}, {0, 0}};  // [i2][i1]
  for (int i2 = 0; i2 < 3; ++i2)
    for (int i1 = 0; i1 < 2; ++i1) EXPECT_EQ(a(i1, i2), expected[i2][i1]) << i1 << "," << i2;

  TypeParam line;
  line.Assign({7, 8});
  // The old one-dimensional elements become column i2 = 0.
  line.RedimKeep(2, 2);  // index (i, 0) exists in both shapes
  EXPECT_EQ(line(0, 0), 7);
  EXPECT_EQ(line(1, 0), 8);
  EXPECT_EQ(line(1, 1), 0);
  line.RedimKeep(40);
  EXPECT_EQ(line(1), 8);
  EXPECT_EQ(line(39), 0);
}

// Unlike Redim with no first extent, RedimKeep(0) leaves the heap block of capacity 32 in place,
// while any element access is out of bounds.
TYPED_TEST(NumberArrayTest, KeepingRedimensionWithoutFirstExtentKeepsTheStorage) {
  TypeParam a;
  a.Redim(30);
  const auto* block = a.Elements();
  a.RedimKeep(0);
  ExpectShape(a, {0, 0, 0, 0}, 0);
  EXPECT_EQ(a.Capacity(), 32);
  EXPECT_EQ(a.Elements(), block);
  EXPECT_FATAL_ERROR(a(0), 9);
}

// Extent numbers 0 to 3 give d1 to d4; any other number, including the fraction 0.5, gives 0.
TYPED_TEST(NumberArrayTest, BoundsQuery) {
  TypeParam a;
  a.Redim(2, 3, 4, 5);
  const struct {
    RtNumber which;
    RtNumber extent;
  } cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 0}, {-1, 0}, {0.5, 0}};
  for (const auto& c : cases) EXPECT_EQ(ARRAY_BOUNDS(a, c.which), c.extent) << c.which;
}

// Capacity goes in steps: 3 elements take 8 and 15 take 16, both inline, while 20 take 24 on the
// heap.
TEST(RtArrayStorage, CapacityStepsAndStorageReuse) {
  RtArray a;
  a.Redim(3);
  EXPECT_EQ(a.Capacity(), 8);
  EXPECT_TRUE(a.UsesInlineStorage());

  a.Redim(15);
  EXPECT_EQ(a.Capacity(), 16);
  EXPECT_TRUE(a.UsesInlineStorage()) << "16 numbers fit the record";

  a.Redim(4, 5);
  EXPECT_EQ(a.Capacity(), 24);
  EXPECT_FALSE(a.UsesInlineStorage());
  EXPECT_EQ(a.Count1(), 4);
  EXPECT_EQ(a.Count12(), 20);
  for (int i = 0; i < 4; ++i) a(i, 4) = 1.5;

  const RtNumber* block = a.Elements();
  // Shrinking keeps the block and its capacity, and the whole block is cleared, including the 1.5
  // values beyond the new shape.
  a.Redim(2, 2);
  EXPECT_EQ(a.Elements(), block);
  EXPECT_EQ(a.Capacity(), 24);
  EXPECT_TRUE(AllZero(a)) << "the whole capacity is cleared";
}

// RtIntArray keeps only capacity 8 inline: eight elements already take a heap block of 16.
TEST(RtIntArrayStorage, InlineOnlyUpToEightElements) {
  RtIntArray a;
  a.Redim(7);
  EXPECT_EQ(a.Capacity(), 8);
  EXPECT_TRUE(a.UsesInlineStorage());
  a.Redim(8);
  EXPECT_EQ(a.Capacity(), 16);
  EXPECT_FALSE(a.UsesInlineStorage());
  a(7) = -1;
  a.Redim(2);
  EXPECT_EQ(a.Capacity(), 16) << "the heap block is reused";
  EXPECT_TRUE(AllZero(a));
}

}  // namespace
