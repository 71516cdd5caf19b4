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
constexpr int kIdleWaitMs = 10;
constexpr int kSendStallMs = 5000;

// Each connection may cost the host this much per second: bytes read plus a
// charge per message, so a flood of tiny messages is paced as well as a flood
// of big ones. A flooding peer is simply read more slowly (its own socket
// buffer fills and the system holds it back); everyone else is read as usual.
constexpr double kCostPerSecond = 512 * 1024;
constexpr double kCostBurst = 64 * 1024;
constexpr double kCostPerMessage = 64;
constexpr int kThrottledWaitMs = 5;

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

  bool Unregistered() const { return !ownLink && !registered && !closing; }
};

class SessionWorker {
 public:
  explicit SessionWorker(SessionState& session) : session_(session) {
    RtMutexHold hold(session_.lock);
    listenSlot_ = session_.listenSlot;
    clientSlot_ = session_.clientSlot;
    ownLinkPort_ = session_.ownLinkPort;
  }

  void Run() {
    while (Pass()) {
    }
    End();
  }

 private:
  // One pass; false when the thread is to end.
  bool Pass() {
    const std::optional<bool> registered = SendRegistrations();
    if (!registered) return false;  // a stop was asked for
    bool busy = *registered;
    const int client = ReadFromHost(busy);
    if (client <= 0) return false;
    if (listenSlot_ >= 0) busy |= ServeConnections();
    if (!busy) Idle();
    return true;
  }

  // Whether anything went out; nothing when a stop was asked for.
  std::optional<bool> SendRegistrations() {
    std::vector<std::string> registrations;
    {
      RtMutexHold hold(session_.lock);
      if (session_.stopRequest) return std::nullopt;
      for (PlayerRecord& player : session_.localPlayers) {
        if (player.id != kIdWaiting) continue;
        const auto payload = EncodeRegistration({-1, player.id, player.hidden, player.name});
        player.id = kIdRegistering;
        if (payload) registrations.push_back(EncodeMessage(*MakeMessage(kRegister, kToHost, kToHost, *payload)));
      }
    }
    for (const std::string& bytes : registrations) SendToHost(session_, bytes);
    return !registrations.empty();
  }

  // 1 while the host connection lives, 0 once it closed or failed.
  int ReadFromHost(bool& busy) {
    std::vector<SessionMessage> messages;
    char buffer[kReadChunk];
    int state = 1;
    for (std::size_t got = 0; got < kClientReadBudget;) {
      const long n = link::Receive(clientSlot_, buffer, sizeof buffer);
      if (n == link::kWouldBlock) break;
      if (n <= 0) {
        state = 0;
        break;
      }
      clientStream_.Feed(buffer, static_cast<std::size_t>(n), messages);
      got += static_cast<std::size_t>(n);
      busy = true;
    }
    if (!messages.empty()) {
      RtMutexHold hold(session_.lock);
      for (const SessionMessage& message : messages) ClientHandleMessage(session_, message);
    }
    return state;
  }

  bool ServeConnections() {
    bool busy = AcceptConnections();
    std::vector<std::pair<int, SessionMessage>> received;
    busy |= ReadConnections(received);
    std::vector<Outgoing> out;
    if (!received.empty()) {
      // A closing connection's last messages count: its players leave only afterwards.
      RtMutexHold hold(session_.lock);
      for (const auto& [slot, message] : received) HostHandleMessage(session_, message, slot, out);
    }
    IndexConnections();
    for (const Outgoing& item : out) Queue(item);
    CloseLateRegistrations();
    busy |= FlushOutboxes();
    DropClosedConnections();
    return busy;
  }

  bool AcceptConnections() {
    {
      RtMutexHold hold(session_.lock);
      accepting_ = session_.accepting;
    }
    if (!accepting_) return false;  // newcomers wait in the listen queue
    bool any = false;
    for (std::size_t i = 0; i < kAcceptsPerPass; ++i) {
      const link::Accepted accepted = link::Accept(listenSlot_);
      if (accepted.slot < 0) break;
      any = true;
      const bool ownLink = !ownLinkSeen_ && ownLinkPort_ != 0 && accepted.peerIp == kLoopbackIp &&
                           accepted.peerPort == ownLinkPort_;
      if (connections_.size() >= kMaxHostConnections && (ownLink || !MakeRoomFrom(accepted.peerIp))) {
        link::Close(accepted.slot);
        continue;
      }
      ownLinkSeen_ |= ownLink;
      connections_.emplace_back();
      connections_.back().slot = accepted.slot;
      connections_.back().peerIp = accepted.peerIp;
      connections_.back().ownLink = ownLink;
      outboxes_.Open(accepted.slot);
    }
    return any;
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

  bool ReadConnections(std::vector<std::pair<int, SessionMessage>>& received) {
    bool any = false;
    char buffer[kReadChunk];
    std::vector<SessionMessage> messages;
    const Clock::time_point now = Clock::now();
    for (HostConnection& connection : connections_) {
      const double seconds = std::chrono::duration<double>(now - connection.refilled).count();
      connection.credit = std::min(kCostBurst, connection.credit + seconds * kCostPerSecond);
      connection.refilled = now;
      while (connection.credit > 0) {
        const std::size_t want = std::min(sizeof buffer, static_cast<std::size_t>(connection.credit) + 1);
        const long n = link::Receive(connection.slot, buffer, want);
        if (n == link::kWouldBlock) break;
        if (n <= 0) {
          connection.closing = true;
          break;
        }
        any = true;
        messages.clear();
        connection.stream.Feed(buffer, static_cast<std::size_t>(n), messages);
        connection.credit -= static_cast<double>(n) + kCostPerMessage * static_cast<double>(messages.size());
        for (SessionMessage& message : messages) received.emplace_back(connection.slot, message);
      }
    }
    return any;
  }

  // A broadcast to 127 players queues 127 messages: the connection of a slot is found by index.
  void IndexConnections() {
    connectionOfSlot_.assign(kSlotCount, -1);
    for (std::size_t i = 0; i < connections_.size(); ++i) {
      connectionOfSlot_[static_cast<std::size_t>(connections_[i].slot)] = static_cast<int>(i);
    }
  }

  void Queue(const Outgoing& item) {
    if (item.slot < 0 || item.slot >= kSlotCount) return;
    const int index = connectionOfSlot_[static_cast<std::size_t>(item.slot)];
    if (index < 0) return;
    HostConnection& connection = connections_[static_cast<std::size_t>(index)];
    if (connection.closing) return;
    if (item.message.type == kIdAssigned) connection.registered = true;
    tooMuch_.clear();
    outboxes_.Queue(item.slot, EncodeMessage(item.message), tooMuch_);
    for (int slot : tooMuch_) {
      const int over = connectionOfSlot_[static_cast<std::size_t>(slot)];
      if (over >= 0) connections_[static_cast<std::size_t>(over)].closing = true;
    }
  }

  bool FlushOutboxes() {
    bool any = false;
    for (HostConnection& connection : connections_) {
      if (connection.closing) continue;
      const int slot = connection.slot;
      bool failed = false;
      const auto send = [slot](const char* bytes, std::size_t count) { return link::SendSome(slot, bytes, count); };
      any |= outboxes_.Flush(slot, send, failed) > 0;
      if (failed) connection.closing = true;
    }
    return any;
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

  // Closes connection i (its players leave); the last connection takes its place.
  void Drop(std::size_t i) {
    {
      RtMutexHold hold(session_.lock);
      HostDropConnection(session_, connections_[i].slot);
    }
    outboxes_.Close(connections_[i].slot);
    link::Close(connections_[i].slot);
    connections_[i] = std::move(connections_.back());
    connections_.pop_back();
  }

  // Sleeps until something arrives, a peer with output waiting for it can take
  // more, or the idle time is up (new local players are noticed then).
  void Idle() {
    std::vector<int> readable{clientSlot_}, writable;
    if (listenSlot_ >= 0 && accepting_) readable.push_back(listenSlot_);
    int timeoutMs = kIdleWaitMs;
    for (const HostConnection& connection : connections_) {
      // A peer that used up its share waits for the refill, not for its bytes.
      if (connection.credit > 0) {
        readable.push_back(connection.slot);
      } else {
        timeoutMs = kThrottledWaitMs;
      }
      if (outboxes_.Backlog(connection.slot) > 0) writable.push_back(connection.slot);
    }
    link::WaitForTraffic(readable, writable, timeoutMs);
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
  std::vector<int> connectionOfSlot_;
  HostOutboxes outboxes_;
  std::vector<int> tooMuch_;  // connections over an outbox limit, from the last Queue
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
