// The one session of this process: the players made here, the host's
// registry, the answers waiting for commands and the departures the host has
// seen. The program's thread (commands) and the session thread share it;
// every field below `lock` is touched only while holding it.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/player_ids.h"
#include "net/rt_mutex.h"
#include "net/session_message.h"
#include "platform/readiness_watch.h"

namespace ravelin::net {

struct InboxEntry {
  std::uint16_t from;
  std::string text;  // up to the first zero byte, as programs read texts
};

struct PlayerRecord {
  std::int32_t slot = -1;  // registry: the host connection it registered through; -1 here
  std::uint16_t id = kIdNew;
  std::uint8_t hidden = 0;  // 1 for the query player, which nobody lists or messages
  std::string name;
  std::deque<InboxEntry> inbox;  // texts for a player made on this machine
};

constexpr std::uint16_t kDefaultPort = 27910;
constexpr std::size_t kMaxInbox = 65536;  // a player nobody reads for loses the oldest beyond this
constexpr std::size_t kMaxLeaveEvents = 65536;

struct SessionState {
  RtMutex lock;
  // Both threads send on the client slot; each whole message goes out under this.
  std::mutex clientSendLock;

  PlayerIds ids;  // the host's: held by its registered players
  std::uint16_t ownQueryId = 0;
  int listenSlot = -1;
  int clientSlot = -1;
  // The host's: the local port of its own connection to its listener, which the
  // thread tells from strangers' connections by it; 0 when not hosting.
  std::uint16_t ownLinkPort = 0;
  std::list<PlayerRecord> localPlayers;
  std::list<PlayerRecord> registry;
  bool host = false;
  bool stopRequest = true;
  bool running = false;
  bool accepting = true;
  bool holdsNetwork = false;  // this session took a count on the socket layer
  std::deque<SessionMessage> replies;     // answers to this machine's queries
  std::vector<std::uint16_t> leaveEvents;  // ids that left, oldest first (host only)
  std::int32_t lastSenderId = 0;
  // The session thread's watch while it runs: news for the thread (a player
  // to register, a stop, the accepting flag) wakes it through this.
  platform::ReadinessWatch* threadWatch = nullptr;

  std::thread thread;  // the session thread; only the program's thread starts and joins it
};

// Tells the session thread, if one runs, of news in the state; the caller holds the lock.
inline void WakeSessionThread(SessionState& session) {
  if (session.threadWatch != nullptr) session.threadWatch->Wake();
}

// The process's session, made on first use; the program's end ends it.
SessionState& Session();

}  // namespace ravelin::net
