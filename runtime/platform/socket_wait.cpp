#include "platform/socket_wait.h"

#include <poll.h>

#include <vector>

namespace ravelin::platform {

int WaitAnyReadable(const SocketHandle* sockets, std::size_t count, int timeoutMs) {
  std::vector<pollfd> waits(count);
  for (std::size_t i = 0; i < count; ++i) waits[i] = pollfd{sockets[i], POLLIN, 0};
  const int ready = poll(waits.data(), waits.size(), timeoutMs);
  return ready < 0 ? -1 : (ready > 0 ? 1 : 0);
}

}  // namespace ravelin::platform
