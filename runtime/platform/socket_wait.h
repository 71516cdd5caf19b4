// Waiting on many sockets at once, for a thread that serves many connections.
#pragma once

#include <vector>

#include "platform/sockets.h"

namespace ravelin::platform {

// Waits until any of the `readable` sockets has bytes (or a close, or a
// failure) to read, or any of the `writable` ones can take bytes again:
// Done when one is ready, TimedOut after timeoutMs, Failed when waiting failed.
SocketResult WaitAnyReady(const std::vector<SocketHandle>& readable, const std::vector<SocketHandle>& writable, int timeoutMs);

}  // namespace ravelin::platform
