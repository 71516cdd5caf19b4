/*
 * Keeps the host's registry of players and answers what connections send. Any connection may
 * register a player. Every other message must come from a player registered on the same slot; a
 * text from one is relayed, while unregistering and queries are only taken when addressed to the
 * host. Replies go into `out` as slot and message pairs for the caller to send. Players leave by
 * unregistering, or when HostDropConnection removes every player of a slot; both ways record the
 * leave and give the id back to session.ids.
 */
#include "net/host_registry.h"

#include <algorithm>
#include <string_view>

namespace ravelin::net {

namespace {

PlayerRecord* FindRegistered(SessionState& session, std::uint16_t id) {
  for (PlayerRecord& record : session.registry) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

void RecordLeave(SessionState& session, std::uint16_t id) {
  // At kMaxLeaveEvents the oldest leave is dropped.
  if (session.leaveEvents.size() >= kMaxLeaveEvents) session.leaveEvents.erase(session.leaveEvents.begin());
  session.leaveEvents.push_back(id);
}

void Register(SessionState& session, const SessionMessage& message, int originSlot, std::vector<Outgoing>& out) {
  if (!session.accepting) return;
  const auto record = DecodeRegistration(message.Text());
  if (!record) return;
  const auto players = std::count_if(session.registry.begin(), session.registry.end(),
                                     [&](const PlayerRecord& r) { return r.slot == originSlot; });
  // Registrations past kMaxPlayersPerConnection on one connection get no answer.
  if (static_cast<std::size_t>(players) >= kMaxPlayersPerConnection) return;
  const std::uint16_t id = session.ids.Take();
  if (id == 0) return;  // every id is held by a live player
  PlayerRecord added;
  added.slot = originSlot;
  added.id = id;
  added.hidden = record->hidden;
  added.name = record->name;
  session.registry.push_back(std::move(added));
  // The new id travels as the message's receiver, sent from the host to the connection that asked.
  out.push_back({originSlot, *MakeMessage(kIdAssigned, session.registry.back().id, kToHost)});
}

void Relay(SessionState& session, const SessionMessage& message, std::vector<Outgoing>& out) {
  if (message.to != kToEveryone) {
    if (const PlayerRecord* receiver = FindRegistered(session, message.to)) {
      // A direct text reaches its receiver even when that receiver is hidden; a broadcast skips
      // hidden players and the sender.
      out.push_back({receiver->slot, message});
    }
    return;  // unknown receivers: dropped
  }
  for (const PlayerRecord& record : session.registry) {
    if (record.hidden != 0 || record.id == message.from) continue;
    SessionMessage copy = message;
    // Each broadcast copy is readdressed to its receiver's id.
    copy.to = record.id;
    out.push_back({record.slot, copy});
  }
}

// The answer to a query, or nothing for a message that is not one.
std::optional<SessionMessage> Answer(SessionState& session, const SessionMessage& request) {
  const std::uint16_t to = request.from;
  switch (request.type) {
    case kCountQuery: {
      const auto count = std::count_if(session.registry.begin(), session.registry.end(),
                                       [](const PlayerRecord& r) { return r.hidden == 0 && IsRealId(r.id); });
      return MakeWordMessage(kCountQuery, to, kToHost, static_cast<std::uint16_t>(count));
    }
    case kIdByIndex: {
      std::uint16_t index = request.Word();
      std::uint16_t id = 0;
      for (const PlayerRecord& record : session.registry) {
        if (record.hidden != 0) continue;
        // The index counts only players not hidden, in registry order: with [A hidden, B, C],
        // index 1 gives C. Past the end, the answer is 0.
        if (index-- == 0) {
          id = record.id;
          break;
        }
      }
      return MakeWordMessage(kIdByIndex, to, kToHost, id);
    }
    case kNameQuery: {
      const PlayerRecord* record = FindRegistered(session, request.Word());
      // An unknown id or an empty name answers NO_DATA.
      const std::string_view name = record && !record->name.empty() ? std::string_view(record->name) : "NO_DATA";
      return MakeMessage(kNameQuery, to, kToHost, name);
    }
    case kHello:
      return MakeWordMessage(kHello, to, kToHost, 1);
    default:
      return std::nullopt;
  }
}

}  // namespace

void HostHandleMessage(SessionState& session, const SessionMessage& message, int originSlot,
                       std::vector<Outgoing>& out) {
  if (message.type == kRegister) {
    if (message.to == kToHost) Register(session, message, originSlot, out);
    return;
  }
  const PlayerRecord* sender = FindRegistered(session, message.from);
  // A sender id must belong to this connection, so one connection cannot speak for another's
  // players.
  if (!sender || sender->slot != originSlot) return;
  if (message.type == kText) {
    Relay(session, message, out);
    return;
  }
  if (message.to != kToHost) return;
  if (message.type == kUnregister) {
    const std::uint16_t id = message.from;
    session.registry.remove_if([&](const PlayerRecord& r) {
      if (r.id != id) return false;
      RecordLeave(session, id);
      session.ids.Give(id);
      return true;
    });
    return;
  }
  if (auto answer = Answer(session, message)) out.push_back({originSlot, *answer});
}

void HostDropConnection(SessionState& session, int slot) {
  session.registry.remove_if([&](const PlayerRecord& r) {
    if (r.slot != slot) return false;
    RecordLeave(session, r.id);
    session.ids.Give(r.id);
    return true;
  });
}

}  // namespace ravelin::net
