/*
 * Waits on a list of sockets with a single poll call and reports only whether any of them became
 * ready, never which one.
 */
#include "platform/socket_wait.h"

#include <poll.h>

namespace ravelin::platform {

SocketResult WaitAnyReady(const std::vector<SocketHandle>& readable, const std::vector<SocketHandle>& writable, int timeoutMs) {
  std::vector<pollfd> waits;
  waits.reserve(readable.size() + writable.size());
  for (SocketHandle socket : readable) waits.push_back(pollfd{socket, POLLIN, 0});
  for (SocketHandle socket : writable) waits.push_back(pollfd{socket, POLLOUT, 0});
  // A negative timeoutMs makes poll wait without limit; an interrupted poll comes back as Failed
  // and is not retried here.
  const int ready = poll(waits.data(), waits.size(), timeoutMs);
  if (ready < 0) return SocketResult::Failed;
  return ready > 0 ? SocketResult::Done : SocketResult::TimedOut;
}

}  // namespace ravelin::platform
