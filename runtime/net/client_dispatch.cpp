/*
 * Sorts one message from the host into the session's queues; each queue is bounded, and the oldest
 * entry goes once it is full.
 */
#include "net/client_dispatch.h"

#include <cstring>

namespace ravelin::net {

namespace {
constexpr std::size_t kMaxReplies = 64;  // commands wait for one at a time; more is a confused host
}

void ClientHandleMessage(SessionState& session, const SessionMessage& message) {
  if (message.type == kText) {
    for (PlayerRecord& player : session.localPlayers) {
      if (player.id != message.to) continue;
      if (player.inbox.size() >= kMaxInbox) player.inbox.pop_front();
      // The payload is taken up to its first zero byte.
      player.inbox.push_back({message.from, std::string(message.payload.data(), std::strlen(message.payload.data()))});
      return;
    }
    return;  // for nobody here: dropped
  }
  if (message.from != kToHost) return;
  if (message.type == kIdAssigned) {
    if (!IsRealId(message.to)) return;
    for (PlayerRecord& player : session.localPlayers) {
      // Ids go to local players in the order they were added, to the first one still marked as
      // registering.
      if (player.id == kIdRegistering) {
        player.id = message.to;
        return;
      }
    }
    return;
  }
  // Types above 99 are taken as replies.
  if (message.type > 99) {
    if (session.replies.size() >= kMaxReplies) session.replies.pop_front();
    session.replies.push_back(message);
  }
}

}  // namespace ravelin::net
