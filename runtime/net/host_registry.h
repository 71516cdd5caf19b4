// The host's side of a session: registering players, answering queries and
// deciding where each text goes. Pure bookkeeping over the session state; the
// session thread does the sockets. Callers hold the session lock.
#pragma once

#include <cstdint>
#include <vector>

#include "net/session_state.h"

namespace ravelin::net {

struct Outgoing {
  int slot;  // the host connection to send on
  SessionMessage message;
};

constexpr std::size_t kMaxPlayersPerConnection = 64;  // one machine cannot use up the id space

// Handles one message that arrived on host connection `originSlot`; appends
// what to send. A message whose sender is not a player of that connection
// (other than a registration) is dropped: one peer cannot speak, ask or
// unregister for another.
void HostHandleMessage(SessionState& session, const SessionMessage& message, int originSlot,
                       std::vector<Outgoing>& out);

// A connection closed: its players leave, one leave event each.
void HostDropConnection(SessionState& session, int slot);

}  // namespace ravelin::net
