// The node pool: exhaustion and nodes given back in any order.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "path/node_factory.h"

namespace {

using ravelin::path::Node;
using ravelin::path::NodeFactory;

// A pool of 3 hands out 3 distinct, non-null nodes and then null. A pool of 0 is accepted but
// hands out nothing.
TEST(NodeFactoryTest, UsedUpPoolGivesNoNode) {
  NodeFactory pool;
  ASSERT_TRUE(pool.allocate(3));
  std::set<Node*> handedOut;
  for (int i = 0; i < 3; ++i) handedOut.insert(pool.get());
  EXPECT_EQ(handedOut.size(), 3u);
  EXPECT_EQ(handedOut.count(nullptr), 0u);
  EXPECT_EQ(pool.get(), nullptr);

  NodeFactory empty;
  ASSERT_TRUE(empty.allocate(0));
  EXPECT_EQ(empty.get(), nullptr);
  // A refused negative size leaves the pool still handing out nothing.
  EXPECT_FALSE(empty.allocate(-5));
  EXPECT_EQ(empty.get(), nullptr);
}

// The node given back is the next one handed out, cleared, while nodes still in use keep their
// contents.
TEST(NodeFactoryTest, NodeGivenBackOutOfOrderIsTheOneHandedOutAgain) {
  NodeFactory pool;
  ASSERT_TRUE(pool.allocate(4));
  Node* a = pool.get();
  Node* b = pool.get();
  Node* c = pool.get();
  a->x = 11;
  c->x = 33;
  // b is given back while c, handed out after it, stays in use.
  ASSERT_TRUE(pool.put(b));
  Node* again = pool.get();
  EXPECT_EQ(again, b);
  EXPECT_NE(again, c);
  EXPECT_EQ(again->x, 0) << "a node comes out of the pool cleared";
  EXPECT_EQ(a->x, 11);
  EXPECT_EQ(c->x, 33);
}

// put accepts only nodes this pool handed out and that are still out; inUse counts just those.
TEST(NodeFactoryTest, RefusesNodesItDidNotHandOut) {
  NodeFactory pool;
  ASSERT_TRUE(pool.allocate(2));
  Node stranger;
  EXPECT_FALSE(pool.put(&stranger)) << "nothing handed out yet";
  Node* mine = pool.get();
  EXPECT_FALSE(pool.put(&stranger));
  EXPECT_FALSE(pool.put(nullptr));
  EXPECT_EQ(pool.inUse(), 1);
  EXPECT_TRUE(pool.put(mine));
  EXPECT_EQ(pool.inUse(), 0);
}

TEST(NodeFactoryTest, ReleaseAllMakesTheWholePoolAvailable) {
  NodeFactory pool;
  ASSERT_TRUE(pool.allocate(3));
  std::vector<Node*> first = {pool.get(), pool.get(), pool.get()};
  // releaseAll makes every node available again. The nodes come back as the same set of pointers,
  // in no required order, so they are compared as sets.
  pool.releaseAll();
  std::set<Node*> second = {pool.get(), pool.get(), pool.get()};
  EXPECT_EQ(second, std::set<Node*>(first.begin(), first.end()));
  EXPECT_EQ(pool.get(), nullptr);
}

}  // namespace
