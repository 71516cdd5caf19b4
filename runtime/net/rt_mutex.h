// The session lock: a mutex that knows which thread holds it, so a nested lock
// is refused instead of deadlocking and an unlock by a stranger is refused
// instead of corrupting the lock. Results are the runtime's lock codes.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace ravelin::net {

enum RtMutexResult : int {
  kMutexOk = 0,
  kMutexNotHeld = 1,     // unlock by a thread that does not hold it
  kMutexNoMemory = 12,   // creation failed
  kMutexMissing = 22,    // no mutex given
  kMutexNested = 36,     // the calling thread already holds it
};

class RtMutex {
 public:
  int Lock();    // 0, or 36 when this thread already holds it (nothing blocks then)
  int Unlock();  // 0, or 1 when this thread does not hold it
  bool HeldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};  // default id: nobody
};

// The command-level operations, which also answer for a missing mutex.
int RtMutexCreate(std::unique_ptr<RtMutex>& out);  // 0, or 12 when memory runs out
int RtMutexLock(RtMutex* mutex);                   // 0, 22, 36
int RtMutexUnlock(RtMutex* mutex);                 // 0, 22, 1

// Holds an RtMutex for a scope; the session code never nests it.
class RtMutexHold {
 public:
  explicit RtMutexHold(RtMutex& mutex) : mutex_(mutex) { locked_ = mutex_.Lock() == kMutexOk; }
  ~RtMutexHold() { if (locked_) mutex_.Unlock(); }
  RtMutexHold(const RtMutexHold&) = delete;
  RtMutexHold& operator=(const RtMutexHold&) = delete;

 private:
  RtMutex& mutex_;
  bool locked_;
};

// Releases a held RtMutex for a scope (around a send or a sleep) and takes it back.
class RtMutexRelease {
 public:
  explicit RtMutexRelease(RtMutex& mutex) : mutex_(mutex) { mutex_.Unlock(); }
  ~RtMutexRelease() { mutex_.Lock(); }
  RtMutexRelease(const RtMutexRelease&) = delete;
  RtMutexRelease& operator=(const RtMutexRelease&) = delete;

 private:
  RtMutex& mutex_;
};

}  // namespace ravelin::net
