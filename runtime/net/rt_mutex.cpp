#include "net/rt_mutex.h"

#include <new>

namespace ravelin::net {

int RtMutex::Lock() {
  // Only this thread can have stored its own id, so the check cannot race.
  if (HeldByThisThread()) return kMutexNested;
  mutex_.lock();
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  return kMutexOk;
}

int RtMutex::Unlock() {
  if (!HeldByThisThread()) return kMutexNotHeld;
  owner_.store(std::thread::id{}, std::memory_order_relaxed);
  mutex_.unlock();
  return kMutexOk;
}

int RtMutexCreate(std::unique_ptr<RtMutex>& out) {
  out.reset(new (std::nothrow) RtMutex);
  return out ? kMutexOk : kMutexNoMemory;
}

int RtMutexLock(RtMutex* mutex) { return mutex ? mutex->Lock() : kMutexMissing; }
int RtMutexUnlock(RtMutex* mutex) { return mutex ? mutex->Unlock() : kMutexMissing; }

}  // namespace ravelin::net
