// The closed table: bucket layout, chains, and unlinking a found node.
#include <gtest/gtest.h>

#include "path/node_hash_table.h"

namespace {

using ravelin::path::Node;
using ravelin::path::NodeHashTable;

// A node at cell (x, y), with every other field left at its default.
Node At(int x, int y) {
  Node node;
  node.x = x;
  node.y = y;
  return node;
}

// The requested bit count is rounded down to even and kept within 0 to 24: 9 gives 8, 1 gives 0,
// negatives give 0, and 25 or 1000 give 24.
TEST(NodeHashTableTest, BitsAreEvenAndAtMostTwentyFour) {
  const struct {
    std::int32_t requested;
    int used;
  } cases[] = {{8, 8}, {9, 8}, {1, 0}, {0, 0}, {-3, 0}, {24, 24}, {25, 24}, {1000, 24}};
  for (const auto& c : cases) {
    EXPECT_EQ(NodeHashTable::UsableBits(c.requested), c.used) << c.requested;
  }
}

// With 8 bits there are 256 buckets. The low 4 bits of y form the high nibble and the low 4 bits
// of x the low nibble, so (3, 5) goes to 0x53.
TEST(NodeHashTableTest, BucketTakesLowBitsOfXAndYSideBySide) {
  NodeHashTable table;
  ASSERT_TRUE(table.allocate(8));
  EXPECT_EQ(table.bucketCount(), 256);
  EXPECT_EQ(table.bucketOf(0x3, 0x5), 0x53u);
  EXPECT_EQ(table.bucketOf(0x13, 0x25), 0x53u) << "higher bits are dropped";
  EXPECT_EQ(table.bucketOf(15, 15), 255u);

  // With 0 bits every cell falls into the single bucket 0.
  NodeHashTable single;
  ASSERT_TRUE(single.allocate(0));
  EXPECT_EQ(single.bucketOf(12345, 678), 0u);
}

TEST(NodeHashTableTest, CellsSharingABucketAreFoundAndUnlinkedApart) {
  NodeHashTable table;
  ASSERT_TRUE(table.allocate(2));  // 2 x 2 cells per bucket pattern
  // With 1 bit of each coordinate, a, b and c all land in bucket 0 and d lands in bucket 3, so
  // find must walk a chain of three.
  Node a = At(0, 0), b = At(2, 0), c = At(0, 2), d = At(1, 1);
  for (Node* n : {&a, &b, &c, &d}) ASSERT_TRUE(table.insert(n));
  // The refusal is decided by the node itself, and the size stays at 4.
  EXPECT_FALSE(table.insert(&b)) << "a node already in the table is refused";
  EXPECT_EQ(table.size(), 4);

  EXPECT_EQ(table.find(2, 0), &b);
  // unlinkFound removes the node returned by the last successful find.
  EXPECT_TRUE(table.unlinkFound());
  EXPECT_EQ(table.find(2, 0), nullptr);
  EXPECT_EQ(table.find(0, 0), &a);
  EXPECT_EQ(table.find(0, 2), &c);
  EXPECT_EQ(table.find(1, 1), &d);
  EXPECT_EQ(table.find(2, 2), nullptr);
  EXPECT_EQ(table.size(), 3);
}

// unlinkFound works only right after a successful find. An insert after the find, a failed find,
// or a clear all make it refuse.
TEST(NodeHashTableTest, UnlinkAfterTheTableChangedIsRefused) {
  NodeHashTable table;
  ASSERT_TRUE(table.allocate(0));
  Node a = At(1, 1), b = At(2, 2);
  ASSERT_TRUE(table.insert(&a));
  ASSERT_EQ(table.find(1, 1), &a);
  ASSERT_TRUE(table.insert(&b));  // b now heads the chain a was found in
  EXPECT_FALSE(table.unlinkFound());
  EXPECT_EQ(table.find(2, 2), &b);
  EXPECT_EQ(table.find(1, 1), &a);

  EXPECT_EQ(table.find(9, 9), nullptr);
  EXPECT_FALSE(table.unlinkFound()) << "a failed find leaves nothing to unlink";
  ASSERT_EQ(table.find(1, 1), &a);
  table.clear();
  EXPECT_FALSE(table.unlinkFound());
  EXPECT_EQ(table.size(), 0);
  EXPECT_EQ(table.find(1, 1), nullptr);
}

}  // namespace
