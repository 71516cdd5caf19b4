// The session's background thread: registers this machine's new players,
// reads everything the host sends, and on the host accepts connections,
// keeps the registry and relays texts. It ends on a stop request or when the
// host closes the connection, closing every socket it used.
#pragma once

#include <string>

#include "net/session_state.h"

namespace ravelin::net {

constexpr std::size_t kMaxHostConnections = 128;  // the host's own connection included

// Starts the thread; false when it could not be started.
bool StartSessionThread(SessionState& session);

// Sends one whole message on the connection to the host, serialised with
// every other sender of this process; false when there is no connection or
// the message could not go out whole. Never called with the session lock held.
bool SendToHost(SessionState& session, const std::string& bytes);

}  // namespace ravelin::net
