// Small session messages go out at once instead of waiting to be coalesced.
#pragma once

#include "platform/sockets.h"

namespace ravelin::platform {

bool SetNoDelay(SocketHandle socket);  // TCP_NODELAY on; false when the system refused

}  // namespace ravelin::platform
