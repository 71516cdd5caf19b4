// Waiting on many sockets at once through the system's readiness list: each
// socket is named to the watch once (and again only when what it waits for
// changes), and a wait hands back just the sockets that are ready, so a
// thread serving a hundred connections touches only the ones with traffic.
// Another thread can cut a wait short, to have news noticed at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sockets.h"

namespace ravelin::platform {

struct ReadyEvent {
  int key = -1;           // as given to Watch
  bool readable = false;  // bytes, the peer's close or a failure wait to be read
  bool writable = false;  // room for bytes again (or a failure a send will report)
};

class ReadinessWatch {
 public:
  ReadinessWatch();
  ~ReadinessWatch();
  ReadinessWatch(const ReadinessWatch&) = delete;
  ReadinessWatch& operator=(const ReadinessWatch&) = delete;

  bool Usable() const;  // false when the system gave no watch: every wait then fails

  // Watches the socket for bytes and/or room, reported with `key`; watching
  // for neither takes it off the watch. False when the system refused.
  bool Watch(SocketHandle socket, int key, bool readable, bool writable);
  void Forget(SocketHandle socket);  // takes it off the watch; done before the socket is closed

  // Waits up to timeoutMs (< 0: without limit) for watched sockets or a Wake.
  // `ready` gets the sockets that are ready (a Wake adds none). Done when any
  // was ready or a Wake came, TimedOut, or Failed.
  SocketResult Wait(std::vector<ReadyEvent>& ready, int timeoutMs);

  // From any thread: the wait under way, or else the next one, returns at once.
  void Wake();

 private:
  int list_ = -1;
  int waker_ = -1;
};

}  // namespace ravelin::platform
