// The session lock's result codes, seen from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/rt_mutex.h"

namespace ravelin::net {
namespace {

TEST(RtMutexCodes, NestedLockAndStrangersUnlockAreRefused) {
  std::unique_ptr<RtMutex> mutex;
  ASSERT_EQ(RtMutexCreate(mutex), kMutexOk);
  EXPECT_EQ(RtMutexLock(nullptr), 22);
  EXPECT_EQ(RtMutexUnlock(nullptr), 22);
  EXPECT_EQ(RtMutexUnlock(mutex.get()), 1);  // nobody holds it

  ASSERT_EQ(RtMutexLock(mutex.get()), 0);
  EXPECT_EQ(RtMutexLock(mutex.get()), 36);  // returns at once instead of deadlocking
  int otherUnlock = -1;
  std::thread([&] { otherUnlock = RtMutexUnlock(mutex.get()); }).join();
  EXPECT_EQ(otherUnlock, 1);

  // Still held by this thread: another thread blocks until it is released.
  std::atomic<bool> gotIt{false};
  std::thread waiter([&] {
    EXPECT_EQ(RtMutexLock(mutex.get()), 0);
    gotIt = true;
    EXPECT_EQ(RtMutexUnlock(mutex.get()), 0);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gotIt);
  EXPECT_EQ(RtMutexUnlock(mutex.get()), 0);
  waiter.join();
  EXPECT_TRUE(gotIt);
  EXPECT_EQ(RtMutexUnlock(mutex.get()), 1);
}

TEST(RtMutexCodes, TwoThreadsCountingUnderTheLockLoseNothing) {
  RtMutex mutex;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(mutex.Lock(), 0);
      ++counter;
      ASSERT_EQ(mutex.Unlock(), 0);
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
}  // namespace ravelin::net
