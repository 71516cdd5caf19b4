// The open list's ring buffer: order, wrap-around and refusals at its limits.
#include <gtest/gtest.h>

#include <vector>

#include "path/fixed_deque.h"

namespace {

using ravelin::path::FixedDeque;

// Reads the elements by logical index from front to back.
std::vector<int> Contents(const FixedDeque<int>& deque) {
  std::vector<int> items;
  for (std::int64_t i = 0; i < deque.size(); ++i) items.push_back(deque.at(i));
  return items;
}

// A deque of capacity 5 whose head sits at slot 3, so its elements wrap around.
FixedDeque<int> WrappedDeque(std::vector<int> items) {
  // Items are pushed at the back after the head has been moved, so five items fill the capacity
  // and cross its end.
  FixedDeque<int> deque;
  EXPECT_TRUE(deque.allocate(5));
  EXPECT_TRUE(deque.pushFront(0));
  EXPECT_TRUE(deque.pushFront(0));
  deque.popBack();
  deque.popBack();
  for (int item : items) EXPECT_TRUE(deque.pushBack(item));
  return deque;
}

// Insert accepts positions 0 to size and erase 0 to size - 1; negative positions, positions past
// these and a full deque are refused and leave the contents unchanged.
TEST(FixedDequeTest, InsertAndEraseKeepOrderAcrossTheWrap) {
  struct Case {
    const char* name;
    std::vector<int> start;
    bool erase;
    std::int64_t position;
    int value;
    bool accepted;
    std::vector<int> expected;
  };
  // With the head at slot 3, elements 1 and 2 sit in the last two slots and 3 to 5 in the first
  // three, so erasing position 1 shifts elements across the end of the buffer.
  const Case cases[] = {
      {"insert at the front", {1, 2, 3}, false, 0, 9, true, {9, 1, 2, 3}},
      {"insert in the middle", {1, 2, 3}, false, 2, 9, true, {1, 2, 9, 3}},
      {"insert at the back", {1, 2, 3}, false, 3, 9, true, {1, 2, 3, 9}},
      {"insert past the back", {1, 2, 3}, false, 4, 9, false, {1, 2, 3}},
      {"insert at a negative position", {1, 2, 3}, false, -1, 9, false, {1, 2, 3}},
      {"insert into a full deque", {1, 2, 3, 4, 5}, false, 2, 9, false, {1, 2, 3, 4, 5}},
      {"erase the front", {1, 2, 3, 4}, true, 0, 0, true, {2, 3, 4}},
      {"erase across the wrap", {1, 2, 3, 4, 5}, true, 1, 0, true, {1, 3, 4, 5}},
      {"erase the back", {1, 2, 3, 4}, true, 3, 0, true, {1, 2, 3}},
      {"erase past the back", {1, 2}, true, 2, 0, false, {1, 2}},
      {"erase from an empty deque", {}, true, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedDeque<int> deque = WrappedDeque(c.start);
    EXPECT_EQ(c.erase ? deque.erase(c.position) : deque.insert(c.position, c.value), c.accepted);
    EXPECT_EQ(Contents(deque), c.expected);
    EXPECT_EQ(deque.size(), static_cast<std::int64_t>(c.expected.size()));
  }
}

// Five items in capacity 5 bring head and tail to the same slot, so full and empty must still be
// told apart; both pushes are refused, and popping from the back yields 5 down to 1.
TEST(FixedDequeTest, FullAndEmptyAreToldApartWhenHeadMeetsTail) {
  FixedDeque<int> deque = WrappedDeque({1, 2, 3, 4, 5});
  EXPECT_TRUE(deque.full());
  EXPECT_EQ(deque.size(), 5);
  EXPECT_FALSE(deque.pushBack(6));
  EXPECT_FALSE(deque.pushFront(6));
  EXPECT_EQ(Contents(deque), (std::vector<int>{1, 2, 3, 4, 5}));
  for (int expected = 5; expected >= 1; --expected) {
    EXPECT_EQ(deque.back(), expected);
    deque.popBack();
  }
  EXPECT_TRUE(deque.empty());
  EXPECT_EQ(deque.size(), 0);
}

// Reads outside the elements give the value type's default, here nullptr for a pointer type.
TEST(FixedDequeTest, ReadsOutsideTheElementsGiveNothing) {
  FixedDeque<int*> deque;
  ASSERT_TRUE(deque.allocate(3));
  EXPECT_EQ(deque.back(), nullptr);
  deque.popBack();  // popping an empty deque changes nothing
  EXPECT_EQ(deque.size(), 0);
  int value = 7;
  ASSERT_TRUE(deque.pushBack(&value));
  EXPECT_EQ(deque.at(0), &value);
  EXPECT_EQ(deque.at(1), nullptr);
  EXPECT_EQ(deque.at(-1), nullptr);
}

// After a refused allocation pushes at either end fail; a zero capacity is accepted but still
// takes no element.
TEST(FixedDequeTest, ZeroOrRefusedCapacityTakesNothing) {
  FixedDeque<int> deque;
  EXPECT_FALSE(deque.allocate(-1));
  EXPECT_FALSE(deque.pushBack(1));
  EXPECT_FALSE(deque.pushFront(1));
  ASSERT_TRUE(deque.allocate(0));
  EXPECT_FALSE(deque.insert(0, 1));
  EXPECT_EQ(deque.size(), 0);
}

}  // namespace
