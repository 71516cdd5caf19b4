// Waiting on many sockets at once, for a thread that serves many connections.
#pragma once

#include <cstddef>

#include "platform/sockets.h"

namespace ravelin::platform {

// Waits until any of the sockets has bytes (or a close, or a failure) to read:
// 1 ready, 0 after timeoutMs, -1 on failure.
int WaitAnyReadable(const SocketHandle* sockets, std::size_t count, int timeoutMs);

}  // namespace ravelin::platform
