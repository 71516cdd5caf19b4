#include "platform/readiness_watch.h"

#include <sys/epoll.h>    // Required for: epoll_create1(), epoll_ctl(), epoll_wait()
#include <sys/eventfd.h>  // Required for: eventfd()
#include <unistd.h>       // Required for: close(), read(), write()

#include <cerrno>

namespace ravelin::platform {

namespace {
constexpr std::uint64_t kWakerData = std::uint64_t{1} << 32;  // above every socket's key
constexpr int kEventsPerWait = 256;
}  // namespace

ReadinessWatch::ReadinessWatch() {
  list_ = epoll_create1(EPOLL_CLOEXEC);
  waker_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (list_ < 0 || waker_ < 0) return;
  epoll_event entry{};
  entry.events = EPOLLIN;
  entry.data.u64 = kWakerData;
  if (epoll_ctl(list_, EPOLL_CTL_ADD, waker_, &entry) != 0) {
    close(list_);
    list_ = -1;
  }
}

ReadinessWatch::~ReadinessWatch() {
  if (list_ >= 0) close(list_);
  if (waker_ >= 0) close(waker_);
}

bool ReadinessWatch::Usable() const { return list_ >= 0 && waker_ >= 0; }

bool ReadinessWatch::Watch(SocketHandle socket, int key, bool readable, bool writable) {
  if (list_ < 0) return false;
  if (!readable && !writable) {
    // Still listed, it would report a hang-up on every wait while nobody reads it.
    Forget(socket);
    return true;
  }
  epoll_event entry{};
  // Level-triggered: a socket read only in part is reported again.
  entry.events = (readable ? EPOLLIN | EPOLLRDHUP : 0u) | (writable ? EPOLLOUT : 0u);
  entry.data.u64 = static_cast<std::uint32_t>(key);
  if (epoll_ctl(list_, EPOLL_CTL_MOD, socket, &entry) == 0) return true;
  return errno == ENOENT && epoll_ctl(list_, EPOLL_CTL_ADD, socket, &entry) == 0;
}

void ReadinessWatch::Forget(SocketHandle socket) {
  if (list_ >= 0) epoll_ctl(list_, EPOLL_CTL_DEL, socket, nullptr);
}

SocketResult ReadinessWatch::Wait(std::vector<ReadyEvent>& ready, int timeoutMs) {
  ready.clear();
  if (!Usable()) return SocketResult::Failed;
  epoll_event events[kEventsPerWait];
  int count;
  do {
    count = epoll_wait(list_, events, kEventsPerWait, timeoutMs < 0 ? -1 : timeoutMs);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return SocketResult::Failed;
  for (int i = 0; i < count; ++i) {
    const epoll_event& event = events[i];
    if (event.data.u64 == kWakerData) {
      std::uint64_t wakes;
      (void)!read(waker_, &wakes, sizeof wakes);
      continue;
    }
    // A failure or hang-up is handed to both sides: the read or send that
    // follows reports it.
    const bool broken = (event.events & (EPOLLERR | EPOLLHUP)) != 0;
    ready.push_back(ReadyEvent{static_cast<int>(event.data.u64),
                               broken || (event.events & (EPOLLIN | EPOLLRDHUP)) != 0,
                               broken || (event.events & EPOLLOUT) != 0});
  }
  return count > 0 ? SocketResult::Done : SocketResult::TimedOut;
}

void ReadinessWatch::Wake() {
  const std::uint64_t one = 1;
  (void)!write(waker_, &one, sizeof one);
}

}  // namespace ravelin::platform
