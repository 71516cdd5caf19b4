// What this machine does with a message from the host: a text goes to the
// inbox of the local player it names, an id answers the oldest registration
// still waiting, and answers to queries wait for the command that asked.
// Callers hold the session lock.
#pragma once

#include "net/session_state.h"

namespace ravelin::net {

void ClientHandleMessage(SessionState& session, const SessionMessage& message);

}  // namespace ravelin::net
