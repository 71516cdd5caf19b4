// The comparison host for session_bench: the least a relay of the session
// wire format can do (ids from 101, texts to one player or to all but the
// sender) in one poll loop over plain sockets, with no registry queries, no
// lock, no second thread and no protection against misbehaving peers.
#pragma once

#include <atomic>

namespace bench {

// Serves until `stop`; false when the port could not be listened on.
bool RunPlainRelay(int port, const std::atomic<bool>& stop, std::atomic<bool>& listening);

}  // namespace bench
