#include "net/session_thread.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "net/client_dispatch.h"
#include "net/host_outboxes.h"
#include "net/host_registry.h"
#include "net/message_stream.h"
#include "net/session_link.h"
#include "net/socket_table.h"

namespace ravelin::net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kClientReadBudget = 256 * 1024;  // per pass, so commands get the lock between
constexpr std::size_t kAcceptsPerPass = 8;

// A connection that has not registered a player this long after it was
// accepted is closed: joining registers at once, so only a stranger holding a
// place in the table waits longer.
constexpr auto kRegisterDeadline = std::chrono::seconds(5);
// When the table is full, an address holding more connections that have not
// registered yet than this gives its oldest one up to a newcomer from an
// address holding fewer: one stranger cannot keep other machines out.
constexpr std::size_t kUnregisteredPerAddress = 8;
constexpr std::uint32_t kLoopbackIp = 0x7F000001;  // 127.0.0.1, where the host's own connection comes from
// The longest sleep with nothing on the wire: news from the program's thread
// wakes the thread at once, so this only bounds what a missed wake could cost.
constexpr int kIdleWaitMs = 100;
// When the readiness watch fails, every socket is tried after a sleep this long.
constexpr int kFallbackWaitMs = 10;
constexpr int kSendStallMs = 5000;

// Each connection may cost the host this much per second: bytes read plus a
// charge per message, so a flood of tiny messages is paced as well as a flood
// of big ones. A flooding peer is simply read more slowly (its own socket
// buffer fills and the system holds it back); everyone else is read as usual.
constexpr double kCostPerSecond = 512 * 1024;
constexpr double kCostBurst = 64 * 1024;
constexpr double kCostPerMessage = 64;
constexpr int kThrottledWaitMs = 5;
// Sending to every connection takes a while under load: between this many
// sends the thread looks for texts that came meanwhile, so the connections
// still to be served carry them in the same send.
constexpr std::size_t kSendsBetweenLooks = 16;

struct HostConnection {
  int slot = -1;
  std::uint32_t peerIp = 0;
  Clock::time_point accepted = Clock::now();
  bool ownLink = false;     // the host machine's own connection: never held to the deadline
  bool registered = false;  // has had a player registered
  MessageStream stream;
  double credit = kCostBurst;
  Clock::time_point refilled = Clock::now();
  bool closing = false;
  bool readable = false;  // the last wait found bytes (or a close) waiting
  bool writable = false;  // the last wait found room for its waiting output
  bool full = false;      // its socket took less than it was offered: room is waited for
  bool watchedForBytes = false;  // as the watch has it
  bool watchedForRoom = false;

  bool Unregistered() const { return !ownLink && !registered && !closing; }

  void Refill(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - refilled).count();
    credit = std::min(kCostBurst, credit + seconds * kCostPerSecond);
    refilled = now;
  }
};

// The thread sleeps on a readiness watch and touches only the sockets it
// reports: bytes are read where they wait, output is offered where some is
// queued, and room is waited for only while an outbox holds bytes the socket
// did not take.
class SessionWorker {
 public:
  explicit SessionWorker(SessionState& session) : session_(session) {
    RtMutexHold hold(session_.lock);
    listenSlot_ = session_.listenSlot;
    clientSlot_ = session_.clientSlot;
    ownLinkPort_ = session_.ownLinkPort;
    session_.threadWatch = &watch_;
  }

  void Run() {
    watching_ = watch_.Usable() && link::Watch(watch_, clientSlot_, true, false);
    while (Pass()) {
    }
    End();
  }

 private:
  // One pass; false when the thread is to end.
  bool Pass() {
    if (!TakeNews()) return false;  // a stop was asked for
    bool fromHost = false, joining = false;
    WaitForTraffic(fromHost, joining);
    if (fromHost && !ReadFromHost()) return false;
    if (listenSlot_ >= 0) ServeConnections(joining);
    return true;
  }

  // Everything a wake may tell of, read before each wait (a wake can be taken
  // up by a look between sends): a stop, the accepting flag, new players,
  // whose registrations go out. False when a stop was asked for.
  bool TakeNews() {
    std::vector<std::string> registrations;
    bool accepting;
    {
      RtMutexHold hold(session_.lock);
      if (session_.stopRequest) return false;
      accepting = session_.accepting;
      for (PlayerRecord& player : session_.localPlayers) {
        if (player.id != kIdWaiting) continue;
        const auto payload = EncodeRegistration({-1, player.id, player.hidden, player.name});
        player.id = kIdRegistering;
        if (payload) registrations.push_back(EncodeMessage(*MakeMessage(kRegister, kToHost, kToHost, *payload)));
      }
    }
    for (const std::string& bytes : registrations) SendToHost(session_, bytes);
    if (listenSlot_ >= 0 && (accepting != accepting_ || !listenerWatched_)) {
      // While not accepting, newcomers wait in the listen queue, and the watch must not report them.
      accepting_ = accepting;
      listenerWatched_ = watching_ && link::Watch(watch_, listenSlot_, accepting_, false);
    }
    return true;
  }

  // Sleeps until a watched socket is ready, the program's thread has news, or
  // a deadline of the host's own comes; marks what is ready.
  void WaitForTraffic(bool& fromHost, bool& joining) {
    if (!watching_) {
      FallBackToTryingEverything(fromHost, joining);
      return;
    }
    if (watch_.Wait(ready_, NextTimeoutMs()) == platform::SocketResult::Failed) {
      watching_ = false;
      FallBackToTryingEverything(fromHost, joining);
      return;
    }
    MarkReady(fromHost, joining);
  }

  void MarkReady(bool& fromHost, bool& joining) {
    for (const platform::ReadyEvent& event : ready_) {
      if (event.key == clientSlot_) {
        fromHost = true;
      } else if (event.key == listenSlot_) {
        joining = true;
      } else if (HostConnection* connection = ConnectionOf(event.key)) {
        connection->readable |= event.readable;
        connection->writable |= event.writable;
      }
    }
  }

  // Without a watch: a short sleep on every socket, then each is tried.
  void FallBackToTryingEverything(bool& fromHost, bool& joining) {
    std::vector<int> readable{clientSlot_}, writable;
    if (listenSlot_ >= 0 && accepting_) readable.push_back(listenSlot_);
    int timeoutMs = kFallbackWaitMs;
    const Clock::time_point now = Clock::now();
    for (HostConnection& connection : connections_) {
      connection.Refill(now);
      // A peer that used up its share waits for the refill, not for its bytes.
      if (connection.credit > 0) {
        readable.push_back(connection.slot);
      } else {
        timeoutMs = kThrottledWaitMs;
      }
      if (outboxes_.Backlog(connection.slot) > 0) writable.push_back(connection.slot);
      connection.readable = connection.writable = true;
    }
    link::WaitForTraffic(readable, writable, timeoutMs);
    fromHost = joining = true;
  }

  int NextTimeoutMs() const {
    int timeoutMs = kIdleWaitMs;
    const Clock::time_point now = Clock::now();
    for (const HostConnection& connection : connections_) {
      // Texts queued after the connection's send in the last pass go out at once.
      if (!connection.closing && !connection.full && outboxes_.Backlog(connection.slot) > 0) return 0;
      // A peer that used up its share waits for the refill, not for its bytes.
      if (!connection.watchedForBytes && !connection.closing) timeoutMs = std::min(timeoutMs, kThrottledWaitMs);
      if (connection.Unregistered()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(connection.accepted + kRegisterDeadline - now);
        timeoutMs = std::min<int>(timeoutMs, static_cast<int>(std::max<std::int64_t>(0, left.count() + 1)));
      }
    }
    return timeoutMs;
  }

  // False once the host connection closed or failed.
  bool ReadFromHost() {
    std::vector<SessionMessage> messages;
    char buffer[kReadChunk];
    bool open = true;
    for (std::size_t got = 0; got < kClientReadBudget;) {
      const long n = link::Receive(clientSlot_, buffer, sizeof buffer);
      if (n == link::kWouldBlock) break;
      if (n <= 0) {
        open = false;
        break;
      }
      clientStream_.Feed(buffer, static_cast<std::size_t>(n), messages);
      got += static_cast<std::size_t>(n);
      if (static_cast<std::size_t>(n) < sizeof buffer) break;  // drained: the watch tells of more
    }
    if (!messages.empty()) {
      RtMutexHold hold(session_.lock);
      for (const SessionMessage& message : messages) ClientHandleMessage(session_, message);
    }
    return open;
  }

  void ServeConnections(bool joining) {
    AcceptConnections(joining);
    TakeInput();
    CloseLateRegistrations();
    FlushOutboxes();
    DropClosedConnections();
    UpdateWatches();
  }

  // Reads the connections found ready and queues what their messages call for.
  void TakeInput() {
    std::vector<std::pair<int, SessionMessage>> received;
    ReadConnections(received);
    if (received.empty()) return;
    std::vector<Outgoing> out;
    {
      // A closing connection's last messages count: its players leave only afterwards.
      RtMutexHold hold(session_.lock);
      for (const auto& [slot, message] : received) HostHandleMessage(session_, message, slot, out);
    }
    for (const Outgoing& item : out) Queue(item);
  }

  // Between sends: takes the texts that came meanwhile without waiting. The
  // host's own connection and the listener are left for the next wait, which
  // reports them again.
  void LookForMoreInput() {
    if (!watching_ || watch_.Wait(ready_, 0) != platform::SocketResult::Done) return;
    bool fromHost = false, joining = false;
    MarkReady(fromHost, joining);
    TakeInput();
  }

  void AcceptConnections(bool joining) {
    if (!accepting_ || !joining) return;
    for (std::size_t i = 0; i < kAcceptsPerPass; ++i) {
      const link::Accepted accepted = link::Accept(listenSlot_);
      if (accepted.slot < 0) break;
      const bool ownLink = !ownLinkSeen_ && ownLinkPort_ != 0 && accepted.peerIp == kLoopbackIp &&
                           accepted.peerPort == ownLinkPort_;
      if (connections_.size() >= kMaxHostConnections && (ownLink || !MakeRoomFrom(accepted.peerIp))) {
        link::Close(accepted.slot);
        continue;
      }
      ownLinkSeen_ |= ownLink;
      connections_.emplace_back();
      HostConnection& connection = connections_.back();
      connection.slot = accepted.slot;
      connection.peerIp = accepted.peerIp;
      connection.ownLink = ownLink;
      // Bytes that came before it was watched are reported by the next wait all the same.
      connection.watchedForBytes = watching_ && link::Watch(watch_, accepted.slot, true, false);
      connection.readable = !watching_;
      SetIndex(accepted.slot, static_cast<int>(connections_.size() - 1));
      outboxes_.Open(accepted.slot);
    }
  }

  // With the table full: closes the oldest unregistered connection of the
  // address holding the most of them, when that is over its share and the
  // newcomer's address is not. False when no place is to be had.
  bool MakeRoomFrom(std::uint32_t newcomerIp) {
    std::unordered_map<std::uint32_t, std::size_t> unregistered;
    for (const HostConnection& connection : connections_) {
      if (connection.Unregistered()) ++unregistered[connection.peerIp];
    }
    if (unregistered[newcomerIp] >= kUnregisteredPerAddress) return false;
    std::uint32_t crowded = 0;
    std::size_t most = 0;
    for (const auto& [ip, count] : unregistered) {
      if (count > most) {
        crowded = ip;
        most = count;
      }
    }
    if (most <= kUnregisteredPerAddress) return false;
    std::size_t oldest = connections_.size();
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      const HostConnection& connection = connections_[i];
      if (connection.Unregistered() && connection.peerIp == crowded &&
          (oldest == connections_.size() || connection.accepted < connections_[oldest].accepted)) {
        oldest = i;
      }
    }
    Drop(oldest);
    return true;
  }

  void CloseLateRegistrations() {
    const Clock::time_point now = Clock::now();
    for (HostConnection& connection : connections_) {
      if (connection.Unregistered() && now - connection.accepted > kRegisterDeadline) connection.closing = true;
    }
  }

  // Reads each connection the wait found bytes on, as far as its share allows.
  void ReadConnections(std::vector<std::pair<int, SessionMessage>>& received) {
    char buffer[kReadChunk];
    std::vector<SessionMessage> messages;
    const Clock::time_point now = Clock::now();
    for (HostConnection& connection : connections_) {
      if (!connection.readable || connection.closing) continue;
      connection.Refill(now);
      while (connection.credit > 0) {
        const std::size_t want = std::min(sizeof buffer, static_cast<std::size_t>(connection.credit) + 1);
        const long n = link::Receive(connection.slot, buffer, want);
        if (n == link::kWouldBlock) {
          connection.readable = false;
          break;
        }
        if (n <= 0) {
          connection.closing = true;
          break;
        }
        messages.clear();
        connection.stream.Feed(buffer, static_cast<std::size_t>(n), messages);
        connection.credit -= static_cast<double>(n) + kCostPerMessage * static_cast<double>(messages.size());
        for (SessionMessage& message : messages) received.emplace_back(connection.slot, message);
        if (static_cast<std::size_t>(n) < want) {
          connection.readable = false;  // drained: the watch tells of more
          break;
        }
      }
      // Bytes left for lack of credit wait for the refill; the watch reports them again then.
      if (watching_) connection.readable = false;
    }
  }

  HostConnection* ConnectionOf(int slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    const int index = connectionOfSlot_[static_cast<std::size_t>(slot)];
    return index < 0 ? nullptr : &connections_[static_cast<std::size_t>(index)];
  }

  void SetIndex(int slot, int index) {
    if (slot >= 0 && slot < kSlotCount) connectionOfSlot_[static_cast<std::size_t>(slot)] = index;
  }

  void Queue(const Outgoing& item) {
    HostConnection* connection = ConnectionOf(item.slot);
    if (connection == nullptr || connection->closing) return;
    if (item.message.type == kIdAssigned) connection->registered = true;
    tooMuch_.clear();
    outboxes_.Queue(item.slot, EncodeMessage(item.message), tooMuch_);
    for (int slot : tooMuch_) {
      if (HostConnection* over = ConnectionOf(slot)) over->closing = true;
    }
  }

  // Offers queued output to each connection that has some, unless its socket
  // was full and the wait has not found room since. Connections are neither
  // added nor removed meanwhile, so the looks between sends keep the order.
  void FlushOutboxes() {
    std::size_t sends = 0;
    for (HostConnection& connection : connections_) {
      if (connection.closing || outboxes_.Backlog(connection.slot) == 0) continue;
      if (connection.full && !connection.writable) continue;
      connection.writable = false;
      const int slot = connection.slot;
      bool failed = false;
      const auto send = [slot](const char* bytes, std::size_t count) { return link::SendSome(slot, bytes, count); };
      outboxes_.Flush(slot, send, failed);
      connection.full = outboxes_.Backlog(slot) > 0;
      if (failed) connection.closing = true;
      if (++sends % kSendsBetweenLooks == 0) LookForMoreInput();
    }
  }

  void DropClosedConnections() {
    for (std::size_t i = 0; i < connections_.size();) {
      if (connections_[i].closing) {
        Drop(i);
      } else {
        ++i;
      }
    }
  }

  // Watches each connection for bytes while it has credit (a throttled one is
  // looked at again when the wait's short time-out is up) and for room while
  // its outbox holds bytes; the system is told only of changes.
  void UpdateWatches() {
    if (!watching_) return;
    const Clock::time_point now = Clock::now();
    for (HostConnection& connection : connections_) {
      if (connection.credit <= 0) connection.Refill(now);
      const bool bytes = connection.credit > 0;
      const bool room = connection.full && outboxes_.Backlog(connection.slot) > 0;
      if (bytes == connection.watchedForBytes && room == connection.watchedForRoom) continue;
      if (!link::Watch(watch_, connection.slot, bytes, room)) {
        connection.closing = true;  // a connection the thread cannot hear from would never be served
        continue;
      }
      connection.watchedForBytes = bytes;
      connection.watchedForRoom = room;
    }
  }

  // Closes connection i (its players leave); the last connection takes its place.
  void Drop(std::size_t i) {
    {
      RtMutexHold hold(session_.lock);
      HostDropConnection(session_, connections_[i].slot);
    }
    const int slot = connections_[i].slot;
    outboxes_.Close(slot);
    if (watching_) link::Forget(watch_, slot);
    link::Close(slot);
    SetIndex(slot, -1);
    if (i + 1 != connections_.size()) {
      connections_[i] = std::move(connections_.back());
      SetIndex(connections_[i].slot, static_cast<int>(i));
    }
    connections_.pop_back();
  }

  void End() {
    for (const HostConnection& connection : connections_) {
      outboxes_.Close(connection.slot);
      link::Close(connection.slot);
    }
    connections_.clear();
    bool holdsNetwork;
    {
      RtMutexHold hold(session_.lock);
      holdsNetwork = session_.holdsNetwork;
      session_.listenSlot = -1;
      session_.clientSlot = -1;
      session_.holdsNetwork = false;
      session_.threadWatch = nullptr;
    }
    if (listenSlot_ >= 0) link::Close(listenSlot_);
    {
      // A command may be sending on the client slot right now.
      std::lock_guard<std::mutex> sending(session_.clientSendLock);
      link::Close(clientSlot_);
    }
    if (holdsNetwork) link::Stop();
    RtMutexHold hold(session_.lock);
    session_.stopRequest = true;
    session_.running = false;
    session_.accepting = true;
    session_.ids.Reset();
    session_.ownLinkPort = 0;
    session_.ownQueryId = 0;
  }

  SessionState& session_;
  int listenSlot_ = -1;
  int clientSlot_ = -1;
  MessageStream clientStream_;
  std::vector<HostConnection> connections_;
  std::vector<int> connectionOfSlot_ = std::vector<int>(kSlotCount, -1);
  HostOutboxes outboxes_;
  std::vector<int> tooMuch_;  // connections over an outbox limit, from the last Queue
  platform::ReadinessWatch watch_;
  std::vector<platform::ReadyEvent> ready_;
  bool watching_ = false;  // false when the system gave no watch: every socket is tried each pass
  bool listenerWatched_ = false;
  std::uint16_t ownLinkPort_ = 0;
  bool ownLinkSeen_ = false;
  bool accepting_ = true;  // as last read under the lock
};

}  // namespace

bool StartSessionThread(SessionState& session) {
  try {
    session.thread = std::thread([&session] {
      KeepLastErrorForProgram();
      SessionWorker(session).Run();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool SendToHost(SessionState& session, const std::string& bytes) {
  std::lock_guard<std::mutex> sending(session.clientSendLock);
  int slot;
  {
    RtMutexHold hold(session.lock);
    slot = session.clientSlot;
  }
  return slot >= 0 && link::SendAll(slot, bytes, kSendStallMs);
}

}  // namespace ravelin::net
