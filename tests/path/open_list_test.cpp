// The open list: the order cells leave in, requeued cells, and refusals at its limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "path/open_list.h"

namespace {

using ravelin::path::OpenList;

// The order the planner's first open list kept: a list sorted by key where a
// cell goes in front of its equals and cells leave from the back, so the
// smallest key leaves first and among equal keys the one put on earliest. A
// changed cell is taken out and put on again.
class SortedList {
 public:
  void push(std::int32_t cell, float f) {
    std::size_t i = 0;
    while (i < list_.size() && list_[i].f > f) ++i;
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(i), {cell, f});
  }
  void erase(std::int32_t cell) {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (list_[i].cell == cell) {
        list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  std::int32_t pop() {
    const std::int32_t cell = list_.back().cell;
    list_.pop_back();
    return cell;
  }
  std::size_t size() const { return list_.size(); }

 private:
  struct Entry {
    std::int32_t cell;
    float f;
  };
  std::vector<Entry> list_;
};

TEST(OpenListTest, CellsLeaveBySmallestKeyThenEarliestInsertion) {
  for (const int keys : {3, 6, 1000}) {  // ties everywhere … hardly a tie
    SCOPED_TRACE(keys);
    std::mt19937 random(static_cast<std::uint32_t>(keys));
    constexpr std::int32_t kCells = 300;
    OpenList list;
    ASSERT_TRUE(list.Allocate(kCells, 64));
    SortedList reference;
    std::vector<std::int32_t> waiting;
    std::int32_t nextCell = 0;
    for (int step = 0; step < 4000; ++step) {
      const unsigned roll = random() % 10;
      const float f = static_cast<float>(random() % static_cast<unsigned>(keys)) * 0.5f;
      if (roll < 4 && nextCell < kCells && list.Size() < list.Capacity()) {
        const std::int32_t cell = nextCell++;
        ASSERT_TRUE(list.Push(cell, f));
        reference.push(cell, f);
        waiting.push_back(cell);
      } else if (roll < 7 && !waiting.empty()) {
        // The new key may equal the old one: the cell still goes behind its equals.
        const std::int32_t cell = waiting[random() % waiting.size()];
        list.Requeue(cell, f);
        reference.erase(cell);
        reference.push(cell, f);
      } else if (!waiting.empty()) {
        const std::int32_t expected = reference.pop();
        ASSERT_EQ(list.Pop(), expected) << "step " << step;
        std::erase(waiting, expected);
      }
      ASSERT_EQ(static_cast<std::size_t>(list.Size()), reference.size());
    }
  }
}

TEST(OpenListTest, KeysOfFloatRangeOrderByValue) {
  const float keys[] = {3.0e38f, 0.0f, 1e-45f, 1.0f, 0.5f, 1e-38f, 2.0f, 65536.0f};
  OpenList list;
  ASSERT_TRUE(list.Allocate(8, 8));
  for (std::int32_t cell = 0; cell < 8; ++cell) ASSERT_TRUE(list.Push(cell, keys[cell]));
  float previous = -1.0f;
  for (std::int32_t cell = list.Pop(); cell != OpenList::kNone; cell = list.Pop()) {
    EXPECT_GT(keys[cell], previous);
    previous = keys[cell];
  }
}

TEST(OpenListTest, RefusesBeyondItsCapacity) {
  OpenList list;
  EXPECT_FALSE(list.Allocate(4, -1));
  EXPECT_FALSE(list.Allocate(-1, 4));
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_FALSE(list.Push(0, 1.0f)) << "no room at all";
  EXPECT_EQ(list.Pop(), OpenList::kNone);

  ASSERT_TRUE(list.Allocate(4, 1));
  EXPECT_TRUE(list.Push(2, 1.0f));
  EXPECT_FALSE(list.Push(3, 0.5f));
  list.Requeue(2, 0.25f);  // a requeue takes no more room
  EXPECT_EQ(list.Size(), 1);
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Pop(), OpenList::kNone);
  EXPECT_TRUE(list.Push(3, 0.5f));
  EXPECT_EQ(list.Pop(), 3);
}

}  // namespace
