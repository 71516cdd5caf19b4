/*
 * Turns off Nagle coalescing on a TCP socket, so each small send leaves at once.
 */
#include "platform/socket_delay.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace ravelin::platform {

bool SetNoDelay(SocketHandle socket) {
  const int on = 1;
  return setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

}  // namespace ravelin::platform
