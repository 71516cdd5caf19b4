#include "platform/socket_wait.h"

#include <poll.h>

namespace ravelin::platform {

int WaitAnyReady(const std::vector<SocketHandle>& readable, const std::vector<SocketHandle>& writable, int timeoutMs) {
  std::vector<pollfd> waits;
  waits.reserve(readable.size() + writable.size());
  for (SocketHandle socket : readable) waits.push_back(pollfd{socket, POLLIN, 0});
  for (SocketHandle socket : writable) waits.push_back(pollfd{socket, POLLOUT, 0});
  const int ready = poll(waits.data(), waits.size(), timeoutMs);
  return ready < 0 ? -1 : (ready > 0 ? 1 : 0);
}

}  // namespace ravelin::platform
