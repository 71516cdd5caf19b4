#include "net/session_control.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/session_link.h"
#include "net/session_thread.h"
#include "platform/end_requests.h"

namespace ravelin::net {

namespace {

// Answers are waited for about 5 seconds. An answer on this machine or the
// next takes well under a millisecond, so the first looks come soon and the
// later ones every 20 ms.
constexpr auto kAnswerWait = std::chrono::seconds(5);
constexpr auto kFirstPoll = std::chrono::microseconds(250);
constexpr auto kLongestPoll = std::chrono::microseconds(20000);

// An ending signal cuts every wait short: the command returns at once and the
// program ends from the command's top level.
class AnswerClock {
 public:
  bool TimeLeft() const { return std::chrono::steady_clock::now() < deadline_ && !EndRequested(); }
  void Sleep() {
    std::this_thread::sleep_for(interval_);
    interval_ = std::min(interval_ * 2, kLongestPoll);
  }

 private:
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + kAnswerWait;
  std::chrono::microseconds interval_ = kFirstPoll;
};

constexpr const char* kLoopbackHost = "127.0.0.1";

int PortOrDefault(int port) { return port < 1 ? kDefaultPort : (port & 0xFFFF); }

// The oldest answer of the given type; answers of other types are stale ones
// that timed out before, and are thrown away.
std::optional<SessionMessage> WaitForReply(SessionState& session, std::uint8_t type) {
  for (AnswerClock clock; clock.TimeLeft(); clock.Sleep()) {
    {
      RtMutexHold hold(session.lock);
      while (!session.replies.empty()) {
        SessionMessage reply = session.replies.front();
        session.replies.pop_front();
        if (reply.type == type) return reply;
      }
      if (!session.running) return std::nullopt;
    }
  }
  return std::nullopt;
}

std::uint16_t QueryId(SessionState& session) {
  {
    RtMutexHold hold(session.lock);
    if (session.ownQueryId != 0) return session.ownQueryId;
  }
  const std::uint16_t id = CreatePlayer(session, "query", true);
  RtMutexHold hold(session.lock);
  session.ownQueryId = id;
  return id;
}

bool Send(SessionState& session, const std::optional<SessionMessage>& message) {
  return message && SendToHost(session, EncodeMessage(*message));
}

// Starts the thread over the slots just opened; false (with the slots left
// for the next reset to close) when it cannot start.
bool StartRunning(SessionState& session, bool host) {
  {
    RtMutexHold hold(session.lock);
    session.host = host;
    session.running = true;
    session.stopRequest = false;
  }
  if (StartSessionThread(session)) return true;
  RtMutexHold hold(session.lock);
  session.running = false;
  session.stopRequest = true;
  return false;
}

}  // namespace

bool EndRequested() { return platform::EndSignalReceived() != 0; }

void ResetSession(SessionState& session, bool forgetPlayers) {
  if (session.thread.joinable()) {
    {
      RtMutexHold hold(session.lock);
      session.stopRequest = true;
      WakeSessionThread(session);
    }
    session.thread.join();  // the thread closes its sockets on the way out
  }
  RtMutexHold hold(session.lock);
  // Only a session that never got its thread going still holds sockets here.
  if (session.listenSlot >= 0) link::Close(session.listenSlot);
  if (session.clientSlot >= 0) link::Close(session.clientSlot);
  session.listenSlot = -1;
  session.clientSlot = -1;
  if (session.holdsNetwork) link::Stop();
  session.holdsNetwork = false;
  session.stopRequest = true;
  session.running = false;
  session.accepting = true;
  session.ids.Reset();
  session.ownLinkPort = 0;
  session.ownQueryId = 0;
  if (forgetPlayers) {
    session.localPlayers.clear();
    session.registry.clear();
    session.leaveEvents.clear();
    session.replies.clear();
  }
}

bool HostSession(SessionState& session, int port) {
  ResetSession(session, true);
  port = PortOrDefault(port);
  if (!link::Start()) return false;
  const int listenSlot = link::Listen(port);
  // Straight to the listener over loopback: the machine's outward address may
  // be filtered, change, or not exist.
  const int clientSlot = listenSlot >= 0 ? link::Connect(kLoopbackHost, port) : -1;
  const std::uint16_t ownLinkPort = clientSlot >= 0 ? link::LocalPort(clientSlot) : 0;
  {
    RtMutexHold hold(session.lock);
    session.holdsNetwork = true;
    session.listenSlot = listenSlot;
    session.clientSlot = clientSlot;
    session.ownLinkPort = ownLinkPort;
  }
  return listenSlot >= 0 && clientSlot >= 0 && StartRunning(session, true);
}

bool JoinSession(SessionState& session, const std::string& host, int port) {
  ResetSession(session, true);
  port = PortOrDefault(port);
  if (!link::Start()) return false;
  const int clientSlot = link::Connect(host, port);
  {
    RtMutexHold hold(session.lock);
    session.holdsNetwork = true;
    session.clientSlot = clientSlot;
  }
  if (clientSlot < 0) return false;
  if (!StartRunning(session, false)) return false;
  const std::uint16_t queryId = QueryId(session);
  if (queryId != 0) {
    {
      RtMutexHold hold(session.lock);
      session.replies.clear();
    }
    if (Send(session, MakeMessage(kHello, kToHost, queryId)) && WaitForReply(session, kHello)) return true;
  }
  ResetSession(session, false);
  return false;
}

std::uint16_t CreatePlayer(SessionState& session, std::string_view name, bool hidden) {
  if (name.size() > kMaxNameChars || name.find('\0') != std::string_view::npos) return 0;
  std::list<PlayerRecord>::iterator record;
  {
    RtMutexHold hold(session.lock);
    if (!session.running) return 0;
    PlayerRecord player;
    player.slot = -1;
    player.id = kIdWaiting;
    player.hidden = hidden ? 1 : 0;
    player.name.assign(name);
    record = session.localPlayers.insert(session.localPlayers.end(), std::move(player));
    WakeSessionThread(session);
  }
  for (AnswerClock clock; clock.TimeLeft(); clock.Sleep()) {
    RtMutexHold hold(session.lock);
    if (IsRealId(record->id)) return record->id;
    if (!session.running) break;
  }
  RtMutexHold hold(session.lock);
  if (IsRealId(record->id)) return record->id;  // the answer came in with the stop
  session.localPlayers.erase(record);
  return 0;
}

std::optional<SessionMessage> AskHost(SessionState& session, std::uint8_t type, std::string_view payload) {
  const std::uint16_t queryId = QueryId(session);
  if (queryId == 0) return std::nullopt;
  {
    RtMutexHold hold(session.lock);
    session.replies.clear();
  }
  if (!Send(session, MakeMessage(type, kToHost, queryId, payload))) return std::nullopt;
  return WaitForReply(session, type);
}

int RemovePlayer(SessionState& session, std::int32_t id) {
  if (!IsRealId(static_cast<std::uint32_t>(id))) return 0;
  if (!Send(session, MakeMessage(kUnregister, kToHost, static_cast<std::uint16_t>(id)))) return -1;
  return id;
}

bool SendText(SessionState& session, std::int32_t from, std::int32_t to, std::string_view text) {
  const auto receiver = to == 0 ? kToEveryone : static_cast<std::uint16_t>(to);
  return Send(session, MakeMessage(kText, receiver, static_cast<std::uint16_t>(from), text));
}

std::optional<InboxEntry> TakeText(SessionState& session, std::int32_t id) {
  RtMutexHold hold(session.lock);
  for (PlayerRecord& player : session.localPlayers) {
    if (player.id != id) continue;
    if (player.inbox.empty()) return std::nullopt;
    InboxEntry entry = std::move(player.inbox.front());
    player.inbox.pop_front();
    session.lastSenderId = entry.from;
    return entry;
  }
  return std::nullopt;
}

std::uint16_t TakeLeaveEvent(SessionState& session) {
  RtMutexHold hold(session.lock);
  if (!session.host || session.leaveEvents.empty()) return 0;
  const std::uint16_t id = session.leaveEvents.back();
  session.leaveEvents.pop_back();
  return id;
}

void EndSessionAtProgramEnd(SessionState& session) {
  std::uint16_t first = 0;
  {
    RtMutexHold hold(session.lock);
    if (!session.localPlayers.empty()) first = session.localPlayers.front().id;
  }
  if (IsRealId(first)) RemovePlayer(session, first);
  ResetSession(session, false);
}

}  // namespace ravelin::net
