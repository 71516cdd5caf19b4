// What the session commands do, on the program's thread: starting and ending
// a session, making players, asking the host and sending texts. The waiting
// loops look at the session state without holding its lock in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/session_state.h"

namespace ravelin::net {

// An ending signal arrived. Every wait here for the host gives up when it
// does; the command that waited then ends the program (holding no lock).
bool EndRequested();

// Ends any running session (stopping and joining its thread); with
// `forgetPlayers` also drops every local player, the registry and the
// departures, as a new host or join does.
void ResetSession(SessionState& session, bool forgetPlayers);

bool HostSession(SessionState& session, int port);
bool JoinSession(SessionState& session, const std::string& host, int port);

// The registered id, or 0 after about 5 s without an answer, when the session
// stops, or for a name of more than 127 characters.
std::uint16_t CreatePlayer(SessionState& session, std::string_view name, bool hidden);

// Asks the host (count, id by index, name, hello) as this machine's query
// player; the answer, or nothing after about 5 s.
std::optional<SessionMessage> AskHost(SessionState& session, std::uint8_t type, std::string_view payload);

// The id when the unregister went out; 0 for an id that is not a real one, -1 when it could not be sent.
int RemovePlayer(SessionState& session, std::int32_t id);
bool SendText(SessionState& session, std::int32_t from, std::int32_t to, std::string_view text);
// The oldest text for a local player, and its sender; nothing when none waits.
std::optional<InboxEntry> TakeText(SessionState& session, std::int32_t id);
std::uint16_t TakeLeaveEvent(SessionState& session);  // newest first; 0 when none or not hosting

// Program end: the first local player unregisters, then the session ends.
void EndSessionAtProgramEnd(SessionState& session);

}  // namespace ravelin::net
