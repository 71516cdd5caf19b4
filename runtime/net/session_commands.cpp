// The session commands: argument conversion over session_control.
#include <string>
#include <string_view>

#include "net/session_control.h"
#include "ravelin.h"

using namespace ravelin::net;

namespace {
// Built from the data and the length, so embedded zero bytes are kept. CreatePlayer then refuses
// such a name, while SendText passes the whole text on.
std::string_view View(const RtString& text) { return {text.Data(), text.Length()}; }

// A command that may wait for the host ends the program in order when an
// ending signal cut its wait short; the waits hold no lock by the time they return.
template <typename Result>
Result EndIfAsked(Result result) {
  if (EndRequested()) APP_END();
  return result;
}
}  // namespace

RtInt NET_SESSION_HOST(RtInt port) { return EndIfAsked(HostSession(Session(), port) ? 1 : 0); }

RtInt NET_SESSION_JOIN(const RtString& host, RtInt port) {
  // The host string is copied only up to its first zero byte.
  return EndIfAsked(JoinSession(Session(), std::string(host.Data()), port) ? 1 : 0);
}

// Passing false keeps the local players, the registry, the departures and any queued replies.
void NET_SESSION_END() { ResetSession(Session(), false); }

void NET_SESSION_ALLOW_JOIN(RtInt flag) {
  SessionState& session = Session();
  RtMutexHold hold(session.lock);
  session.accepting = flag != 0;
  // The session thread rereads `accepting` in its next TakeNews and watches or unwatches the
  // listener to match.
  WakeSessionThread(session);
}

RtInt NET_SESSION_ACTIVE() {
  SessionState& session = Session();
  RtMutexHold hold(session.lock);
  return session.running ? 1 : 0;
}

RtInt NET_PLAYER_CREATE(const RtString& name) { return EndIfAsked<RtInt>(CreatePlayer(Session(), View(name), false)); }

RtInt NET_PLAYER_REMOVE(RtInt id) { return EndIfAsked<RtInt>(RemovePlayer(Session(), id)); }

RtInt NET_PLAYER_COUNT() {
  SessionState& session = Session();
  {
    RtMutexHold hold(session.lock);
    // The hold ends before AskHost, which takes the lock itself. Without a running session the
    // answer is 0 and nothing is asked.
    if (!session.running) return 0;
  }
  const auto reply = EndIfAsked(AskHost(session, kCountQuery, {}));
  return reply ? reply->Word() : 0;
}

RtInt NET_PLAYER_ID(RtInt index) {
  if (index < 0 || index > 0xFFFF) return 0;  // no such index travels in 16 bits
  // Sent little-endian, so index 300 goes out as 0x2C, 0x01.
  const char bytes[2] = {static_cast<char>(index & 0xFF), static_cast<char>(index >> 8)};
  const auto reply = EndIfAsked(AskHost(Session(), kIdByIndex, std::string_view(bytes, 2)));
  return reply ? reply->Word() : 0;
}

RtString NET_PLAYER_NAME(RtInt id) {
  // Only the low 16 bits travel, so id 65537 asks for the name of 1.
  const char bytes[2] = {static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF)};
  const auto reply = EndIfAsked(AskHost(Session(), kNameQuery, std::string_view(bytes, 2)));
  // The reply payload is read up to its first zero byte.
  return reply ? RtString(reply->payload.data()) : RtString("NO_DATA");
}

RtInt NET_PLAYER_LEFT() { return TakeLeaveEvent(Session()); }

RtInt NET_MESSAGE_SEND(RtInt from, RtInt to, const RtString& text) {
  return EndIfAsked(SendText(Session(), from, to, View(text)) ? 1 : 0);
}

RtString NET_MESSAGE_RECEIVE(RtInt id) {
  const auto entry = TakeText(Session(), id);
  // An empty string means no text was waiting for this id.
  return entry ? RtString(entry->text.c_str()) : RtString();
}

RtInt netLastSenderId() {
  SessionState& session = Session();
  RtMutexHold hold(session.lock);
  // TakeText sets this, so it is the sender of the last text NET_MESSAGE_RECEIVE returned.
  return session.lastSenderId;
}
