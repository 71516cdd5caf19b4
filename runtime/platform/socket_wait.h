// Waiting on many sockets at once, for a thread that serves many connections.
#pragma once

#include <vector>

#include "platform/sockets.h"

namespace ravelin::platform {

// Waits until any of the `readable` sockets has bytes (or a close, or a
// failure) to read, or any of the `writable` ones can take bytes again:
// 1 ready, 0 after timeoutMs, -1 on failure.
int WaitAnyReady(const std::vector<SocketHandle>& readable, const std::vector<SocketHandle>& writable, int timeoutMs);

}  // namespace ravelin::platform
